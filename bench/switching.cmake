quorvel_bench(switching_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuorvelerBench.cpp
    LIBS quorvel_core)
