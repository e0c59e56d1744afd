quorvel_bench(library_file_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryFileBench.cpp
    LIBS quorvel_core)
