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
    LIBS quorvel_more_apps Qt6::Test nlohmann_json::nlohmann_json)
target_include_directories(more_apps_tests PRIVATE ${PROJECT_SOURCE_DIR})

# The loader's own transport against a loopback HTTPS server with the test certificate.
quorvel_test(more_apps_network_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/TestHttpsServer.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/TestHttpsServer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsNetworkTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/TestApplication.h
    LIBS quorvel_more_apps Qt6::Network Qt6::Widgets nlohmann_json::nlohmann_json)
target_include_directories(more_apps_network_tests PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(more_apps_network_tests PROPERTIES AUTOMOC ON)

# The list and its view, offscreen, with the loopback server where the list must or must not go.
quorvel_test(more_apps_view_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/FeedFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/LoaderFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/LoaderFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/TestHttpsServer.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/TestHttpsServer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/TestApplication.h
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsListTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsListViewTest.cpp
    LIBS quorvel_more_apps Qt6::Test Qt6::Widgets nlohmann_json::nlohmann_json)
target_include_directories(more_apps_view_tests PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(more_apps_view_tests PROPERTIES AUTOMOC ON)

# The window drawn by a real X server under a private Xvfb. Not part of the offscreen runs.
add_executable(more_apps_window_x11 ${CMAKE_CURRENT_LIST_DIR}/more-apps/MoreAppsWindowX11Test.cpp)
target_link_libraries(more_apps_window_x11 PRIVATE quorvel_more_apps Qt6::Test GTest::gtest)
add_test(NAME more_apps_window_x11
    COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:more_apps_window_x11>)
set_tests_properties(more_apps_window_x11 PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=xcb")
