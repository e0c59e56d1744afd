# The application shell: the tray's panel, the shared views, the window opener, start-up and
# quit, offscreen; and one end-to-end run on a virtual X server with a tray host.
quorvel_test(shell_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/PanelTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/ViewTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/WindowTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/DelegateTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/PortTests.cpp
    LIBS quorvel_shell Qt6::Test)

# The whole application in the test's process; each case runs in a process of its own.
quorvel_test(shell_app_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/shell/ShellTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/shell/AppTests.cpp
    LIBS quorvel_shell Qt6::Test)
target_compile_definitions(shell_app_tests PRIVATE QUORVEL_PROGRAM="$<TARGET_FILE:quorvel>")
add_dependencies(shell_app_tests quorvel)

add_executable(shell_end_to_end ${CMAKE_CURRENT_LIST_DIR}/shell/EndToEndX11.cpp)
target_link_libraries(shell_end_to_end PRIVATE quorvel_shell Qt6::Test GTest::gtest GTest::gtest_main)
target_compile_definitions(shell_end_to_end PRIVATE
    QUORVEL_DOCK_PROGRAM="$<TARGET_FILE:quorvel_dock>"
    QUORVEL_KEEP_DOCK="${PROJECT_SOURCE_DIR}/platform/dock/keep-dock")
add_dependencies(shell_end_to_end quorvel_dock)
add_test(NAME shell_end_to_end_x11
    COMMAND xvfb-run -a -s "-screen 0 1280x800x24" $<TARGET_FILE:shell_end_to_end>)
# `killall Dock` ends every Dock of the machine, so tests that run a stand-in Dock take turns.
set_tests_properties(shell_end_to_end_x11 PROPERTIES
    TIMEOUT 90 ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK quorvel_dock)
