# The help and welcome windows.
quorvel_test(guide_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/guide/GuideTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/guide/GuideTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/guide/GuideTextsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/guide/HelpViewTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/guide/WelcomeWindowTest.cpp
    LIBS quorvel_guide Qt6::Test Qt6::Widgets)
