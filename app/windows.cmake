# The profiles window (sidebar, tool bar, detail pane, symbol picker) and the application's
# menus with the About panel. Plugged into the shell by installProfilesWindows().
add_library(quorvel_windows STATIC)
set_target_properties(quorvel_windows PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(quorvel_windows PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")
target_sources(quorvel_windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/commands/AboutPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/commands/AboutPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/AppCommands.h
    ${CMAKE_CURRENT_LIST_DIR}/commands/AppCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/CommandStates.h
    ${CMAKE_CURRENT_LIST_DIR}/commands/CommandStates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/CoalescedRefresh.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/CoalescedRefresh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/DetailSection.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/DetailSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/DockSettingsSummary.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/DockSettingsSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/EmptyStateView.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/EmptyStateView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/MainView.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/MainView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProblemAlert.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProblemAlert.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileActions.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileDetailView.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileDetailView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileList.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileRow.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileRow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfilesWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/ProfilesWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/SymbolPicker.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/SymbolPicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/UiText.h
    ${CMAKE_CURRENT_LIST_DIR}/windows/UiText.cpp
)
target_link_libraries(quorvel_windows
    PUBLIC quorvel_shell quorvel_model quorvel_menus quorvel_more_apps quorvel_updater quorvel_platform
           quorvel_core Qt6::Widgets
    PRIVATE ICU::uc ICU::i18n)
