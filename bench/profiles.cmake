quorvel_bench(library_file_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryFileBench.cpp
    LIBS quorvel_core)
# The library's load, save and save stall at 200 x 40 against Python's json module; prints ratios.
quorvel_bench(library_goals_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryGoalsBench.cpp
    LIBS quorvel_model)
