# The platform layer: bundles, workspace, icons, and the stand-in Dock with its keeper.
# Tests whose names end in "_x11" need an X server: run them under xvfb-run (they skip without
# DISPLAY), e.g. `xvfb-run -a ctest -R _x11`.
quorvel_test(platform_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/platform/PlatformTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/platform/BundleDirectoryTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/RunningApplicationsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/WorkspaceTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/IconsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/DockStripTest.cpp
        ${PROJECT_SOURCE_DIR}/platform/dock/DockStrip.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/DockKeeperTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/X11Test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/ScreenSpaceTest.cpp
    LIBS quorvel_platform quorvel_core Qt6::Test PkgConfig::XCB)
target_include_directories(platform_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/dock)
target_compile_definitions(platform_tests PRIVATE
    QUORVEL_KEEP_DOCK="${PROJECT_SOURCE_DIR}/platform/dock/keep-dock"
    QUORVEL_DOCK_PROGRAM="$<TARGET_FILE:quorvel_dock>")
add_dependencies(platform_tests quorvel_dock)
