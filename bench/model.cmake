quorvel_bench(model_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppModelBench.cpp
    LIBS quorvel_model)
