quorvel_bench(layout_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DockLayoutBench.cpp
    LIBS quorvel_core)
