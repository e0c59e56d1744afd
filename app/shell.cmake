# The application: the tray icon and its panel, the windows and their opener, the shared views,
# the real ports of the model, start-up and quit. The executable is `quorvel`.
add_library(quorvel_shell STATIC)
set_target_properties(quorvel_shell PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_shell PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/views/BusySpinner.h
    ${CMAKE_CURRENT_LIST_DIR}/views/BusySpinner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/Configuration.h
    ${CMAKE_CURRENT_LIST_DIR}/views/Configuration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/DockPositionTitle.h
    ${CMAKE_CURRENT_LIST_DIR}/views/DockPositionTitle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/DockPreview.h
    ${CMAKE_CURRENT_LIST_DIR}/views/DockPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/OneLineLabel.h
    ${CMAKE_CURRENT_LIST_DIR}/views/OneLineLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/PanelButton.h
    ${CMAKE_CURRENT_LIST_DIR}/views/PanelButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/PillButton.h
    ${CMAKE_CURRENT_LIST_DIR}/views/PillButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/PlainText.h
    ${CMAKE_CURRENT_LIST_DIR}/views/PlainText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/SymbolImage.h
    ${CMAKE_CURRENT_LIST_DIR}/views/SymbolImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/TileIcon.h
    ${CMAKE_CURRENT_LIST_DIR}/views/TileIcon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views/ViewStyle.h
    ${CMAKE_CURRENT_LIST_DIR}/views/ViewStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel/MenuBarExtra.h
    ${CMAKE_CURRENT_LIST_DIR}/panel/MenuBarExtra.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel/MenuPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/panel/MenuPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel/PanelWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/panel/PanelWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel/TrayIconPlace.h
    ${CMAKE_CURRENT_LIST_DIR}/panel/TrayIconPlace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel/TrayBadge.h
    ${CMAKE_CURRENT_LIST_DIR}/panel/TrayBadge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ports/DialogConfirmer.h
    ${CMAKE_CURRENT_LIST_DIR}/ports/DialogConfirmer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ports/DialogFileChooser.h
    ${CMAKE_CURRENT_LIST_DIR}/ports/DialogFileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ports/WorkspaceFileViewer.h
    ${CMAKE_CURRENT_LIST_DIR}/ports/WorkspaceFileViewer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/ActivationState.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/ActivationState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppDelegate.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/AppWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/QuorvelApp.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/QuorvelApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/SettingsView.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/SettingsView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/SingleInstance.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/SingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/UnixSignals.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/UnixSignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell/WindowRegistry.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/WindowRegistry.cpp
)
target_compile_definitions(quorvel_shell PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(quorvel_shell
    PUBLIC quorvel_model quorvel_platform quorvel_menus quorvel_update_banner quorvel_updater quorvel_core
           Qt6::Widgets Qt6::Network Qt6::Svg
    PRIVATE PkgConfig::XCB)

add_executable(quorvel ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(quorvel PRIVATE quorvel_shell quorvel_guide quorvel_windows)
