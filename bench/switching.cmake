quorvel_bench(switching_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuorvelerBench.cpp
    LIBS quorvel_core)
# Its own main: it runs the anchors (a Python switch, libplist's parse) in the same run and prints
# the ratios.
add_executable(dock_switch_anchor_bench ${CMAKE_CURRENT_LIST_DIR}/DockSwitchAnchorBench.cpp)
target_link_libraries(dock_switch_anchor_bench PRIVATE quorvel_core)
