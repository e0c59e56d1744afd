quorvel_test(bars_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarSettingsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/ScrollStepperTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarProfilesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/BarPlacementTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/DisplayBarsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bars/MirrorListTest.cpp
    LIBS quorvel_core)
