# The settings window: its tabs, the tab store and the form kit they share.
add_library(quorvel_settings STATIC)
set_target_properties(quorvel_settings PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_settings PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_settings PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsTabStore.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsTabStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsForm.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/BackupDateText.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/BackupDateText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/GeneralSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/GeneralSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/RowSection.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/RowSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/RowSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/RowSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/DockScrollExplainer.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/DockScrollExplainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/ScrollSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/ScrollSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/DisplaySettings.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/DisplaySettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsView.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsWindow.cpp
)
target_link_libraries(quorvel_settings
    PUBLIC quorvel_scroll quorvel_bars quorvel_shell quorvel_model quorvel_platform quorvel_core Qt6::Widgets
    PRIVATE ICU::uc ICU::i18n)
