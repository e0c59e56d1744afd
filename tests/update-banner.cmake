# The update banner: its rules, model, host and view (offscreen).
quorvel_test(update_banner_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/BannerFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/MemoryBadgeSink.h
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/UpdateBannerHostTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/UpdateBannerLogicTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/UpdateBannerModelTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/UpdateBannerNotesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/update-banner/UpdateBannerViewTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menus/UrlCatcher.h
    LIBS quorvel_update_banner Qt6::Test Qt6::Widgets)
set_target_properties(update_banner_tests PROPERTIES AUTOMOC ON)
target_include_directories(update_banner_tests PRIVATE ${PROJECT_SOURCE_DIR})
