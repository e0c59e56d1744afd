# The profiles window, its detail pane and the application's menus, offscreen.
quorvel_test(windows_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/CommandStatesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/DockSettingsSummaryTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/AppCommandsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/MainViewTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/ProfileDetailViewTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/windows/MoreAppsViewTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/UrlCatcher.h
    LIBS quorvel_windows Qt6::Test Qt6::Widgets)
set_target_properties(windows_tests PROPERTIES AUTOMOC ON)

# The profiles window drawn by a real X server, in a test build and in the running application,
# under a private Xvfb that xvfb-run starts and ends. Not part of the offscreen runs.
add_executable(profiles_window_x11 ${CMAKE_CURRENT_LIST_DIR}/windows/ProfilesWindowX11Test.cpp)
target_link_libraries(profiles_window_x11
    PRIVATE quorvel_windows Qt6::Test GTest::gtest PkgConfig::XCB)
# It also starts the application itself, with the same temporary home.
target_compile_definitions(profiles_window_x11 PRIVATE QUORVEL_EXECUTABLE="$<TARGET_FILE:quorvel>")
add_dependencies(profiles_window_x11 quorvel)
add_test(NAME profiles_window_x11
    COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:profiles_window_x11>)
set_tests_properties(profiles_window_x11 PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=xcb")
