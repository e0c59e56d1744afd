# The update layer: pure rules, then sessions against a loopback HTTPS server whose test
# certificate only this test process trusts.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
quorvel_test(updater_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/updater/BannerRoutingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/LoopbackHttpsServer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/LoopbackHttpsServer.h
        ${CMAKE_CURRENT_LIST_DIR}/updater/RecordingUserDriver.h
        ${CMAKE_CURRENT_LIST_DIR}/updater/ReleaseFeed.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/ReleaseFeed.h
        ${CMAKE_CURRENT_LIST_DIR}/updater/SoftwareUpdaterTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/StandardWindowsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/UpdaterFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/updater/UpdateRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/updater/UpdaterProbeTest.cpp
    LIBS quorvel_updater Qt6::Test Qt6::Network OpenSSL::Crypto ZLIB::ZLIB)
set_target_properties(updater_tests PROPERTIES AUTOMOC ON)
target_include_directories(updater_tests PRIVATE ${PROJECT_SOURCE_DIR})
