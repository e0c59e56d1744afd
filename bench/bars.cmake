# The rows and bars: the placement pass over unchanged screens and the on-screen window scan
# (the latter needs DISPLAY, e.g. `xvfb-run -a build/bench/bar_placement_bench`).
add_executable(bar_placement_bench ${CMAKE_CURRENT_LIST_DIR}/BarPlacementBench.cpp)
target_include_directories(bar_placement_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bar_placement_bench PRIVATE quorvel_bars PkgConfig::XCB)

# Idle CPU with two rows shown, next to the minimal tray program. Needs an X server and starts
# a stand-in Dock: run under the Dock lock.
add_executable(bars_idle_bench ${CMAKE_CURRENT_LIST_DIR}/BarsIdleBench.cpp)
target_include_directories(bars_idle_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bars_idle_bench PRIVATE quorvel_model)
target_compile_definitions(bars_idle_bench PRIVATE
    QUORVEL_PROGRAM="$<TARGET_FILE:quorvel>"
    QUORVEL_DOCK_PROGRAM="$<TARGET_FILE:quorvel_dock>"
    MINIMAL_TRAY_PROGRAM="$<TARGET_FILE:minimal_tray>")
add_dependencies(bars_idle_bench quorvel quorvel_dock minimal_tray)
