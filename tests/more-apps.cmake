# The more-apps package: feed validation, the loader over a fake transport, the list and its view.
quorvel_test(more_apps_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/LoaderFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/LoaderFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsEntryTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsLoaderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsValidatorTest.cpp
    LIBS quorvel_more_apps Qt6::Test)
target_include_directories(more_apps_tests PRIVATE ${PROJECT_SOURCE_DIR})
