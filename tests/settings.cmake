# The settings window's tabs over the real model, offscreen.
quorvel_test(settings_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollAppFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollAppFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsViewTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/settings/DisplaySettingsTest.cpp
    LIBS quorvel_settings quorvel_windows Qt6::Test Qt6::Widgets ICU::uc ICU::i18n)
