quorvel_test(model_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/model/ModelTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/AppSettingsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/UndoManagerTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/SystemLocatorTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/AppModelStateTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/AppModelSwitchingTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/AppModelEditsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/model/AppModelFileWorkTests.cpp
    LIBS quorvel_model Qt6::Test)
