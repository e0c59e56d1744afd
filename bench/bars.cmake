# The rows and bars: the placement pass over unchanged screens and the on-screen window scan
# (the latter needs DISPLAY, e.g. `xvfb-run -a build/bench/bar_placement_bench`).
add_executable(bar_placement_bench ${CMAKE_CURRENT_LIST_DIR}/BarPlacementBench.cpp)
target_include_directories(bar_placement_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bar_placement_bench PRIVATE quorvel_bars PkgConfig::XCB)
