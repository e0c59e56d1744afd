# Scrolling over the Dock: the pure session and engine.
quorvel_test(scroll_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/scroll/MemoryScrollTap.h
        ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollSessionTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollEngineTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollPlacementTest.cpp
    LIBS quorvel_core)

# The X11 scroll tap, through a probe program that prints what the tap hears. Needs an X server:
# `xvfb-run -a ctest --test-dir build -R DockScrollTapTest`.
add_executable(scroll_tap_probe ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollTapProbe.cpp)
target_link_libraries(scroll_tap_probe PRIVATE quorvel_platform Qt6::Gui)
quorvel_test(scroll_tap_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollTapTest.cpp
    LIBS Qt6::Core PkgConfig::XCB)
target_compile_definitions(scroll_tap_tests PRIVATE
    QUORVEL_SCROLL_TAP_PROBE="$<TARGET_FILE:scroll_tap_probe>")
add_dependencies(scroll_tap_tests scroll_tap_probe)

# The controller and the card over the real model, offscreen.
quorvel_test(scroll_app_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollAppFixture.h
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollAppFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollControllerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCardTest.cpp
    LIBS quorvel_scroll quorvel_windows Qt6::Test Qt6::Widgets)

# A notch over the Dock through the real tap, card and Escape grab. Needs an X server:
# `xvfb-run -a ctest --test-dir build -R ScrollOverDockX11`.
quorvel_test(scroll_x11_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/windows/WindowsTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/support/AppTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollOverDockX11Test.cpp
    LIBS quorvel_scroll quorvel_windows Qt6::Test Qt6::Widgets)
