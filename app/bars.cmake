# The rows above the Dock and the bars on other displays: their state, the display reader, the
# window scan, the floating panels and the controller that makes, places and closes them.
add_library(quorvel_bars STATIC)
set_target_properties(quorvel_bars PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_bars PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_bars PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarGeometry.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarState.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/DisplayReader.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/DisplayReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/WindowScan.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/WindowScan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarPlaceholder.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarPlaceholder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarController.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarPlacementPass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarActivity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/ClosureMenuItem.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/ClosureMenuItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarLauncher.h
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarLauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bars/BarMenus.cpp
)
target_link_libraries(quorvel_bars
    PUBLIC quorvel_model quorvel_platform quorvel_core Qt6::Widgets
    PRIVATE PkgConfig::XCB)
