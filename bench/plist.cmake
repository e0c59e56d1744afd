quorvel_bench(plist_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlistCodingBench.cpp
    LIBS quorvel_core)
