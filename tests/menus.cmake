# The standard menus kit: language choice and string tables, menu items, close guard, readers.
quorvel_test(menus_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/menus/CloseWindowTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/MenuBaselineTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/PackageLocalizationTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/TestApplication.h
        ${CMAKE_CURRENT_LIST_DIR}/menus/UrlCatcher.h
        ${CMAKE_CURRENT_LIST_DIR}/menus/WindowUndoManagerTest.cpp
    LIBS quorvel_menus Qt6::Test Qt6::Widgets)
set_target_properties(menus_tests PROPERTIES AUTOMOC ON)
