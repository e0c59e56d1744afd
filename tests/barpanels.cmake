# The rows and display bars on screen: their state, the display reader and the controller with
# real panels under the offscreen platform, over in-memory screens and window lists.
quorvel_test(bar_panel_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarControllerTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarControllerTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarControllerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarStateTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarActivityTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarLauncherTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/WindowScanTest.cpp
    LIBS quorvel_bars Qt6::Test)

# The window list, the Dock's place and the panels on a virtual X server 1440 × 900, without
# and with a window manager. Processes named "Dock" run meanwhile, so it takes the Dock lock.
add_executable(bar_x11_tests
    ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarsX11TestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarsX11TestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarsX11Test.cpp)
target_link_libraries(bar_x11_tests PRIVATE quorvel_bars Qt6::Test PkgConfig::XCB
    GTest::gtest GTest::gtest_main)
target_compile_definitions(bar_x11_tests PRIVATE
    QUORVEL_DOCK_PROGRAM="$<TARGET_FILE:quorvel_dock>")
add_dependencies(bar_x11_tests quorvel_dock)
add_test(NAME bar_x11_tests
    COMMAND xvfb-run -a -s "-screen 0 1440x900x24" $<TARGET_FILE:bar_x11_tests>)
set_tests_properties(bar_x11_tests PROPERTIES
    TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK quorvel_dock)
