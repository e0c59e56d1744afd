# Start-up time (to the tray icon shown, the live Dock loaded) and resident memory of Quorvel,
# next to a minimal Qt Widgets program with one tray icon. Needs Xvfb and trayer; not a test.
add_executable(minimal_tray ${CMAKE_CURRENT_LIST_DIR}/MinimalTray.cpp)
target_link_libraries(minimal_tray PRIVATE Qt6::Widgets)

quorvel_bench(shell_start_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellStartBench.cpp
    LIBS quorvel_core PkgConfig::XCB)
target_include_directories(shell_start_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(shell_start_bench PRIVATE
    QUORVEL_PROGRAM="$<TARGET_FILE:quorvel>"
    MINIMAL_TRAY_PROGRAM="$<TARGET_FILE:minimal_tray>")
add_dependencies(shell_start_bench quorvel minimal_tray)

# Opening the menu-bar panel with 8 and with 200 x 40 profiles against a plain Qt popup, offscreen.
quorvel_bench(panel_open_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PanelOpenBench.cpp
    LIBS quorvel_shell)
target_include_directories(panel_open_bench PRIVATE ${PROJECT_SOURCE_DIR})
