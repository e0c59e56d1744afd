# Scrolling over the Dock on the application's side: the state, the controller and the card.
add_library(quorvel_scroll STATIC)
set_target_properties(quorvel_scroll PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_scroll PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_scroll PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollState.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCardPresenter.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollController.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCard.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCardWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/DockScrollCardWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollToSwitch.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll/ScrollToSwitch.cpp
)
target_link_libraries(quorvel_scroll
    PUBLIC quorvel_shell quorvel_bars quorvel_model quorvel_platform quorvel_core Qt6::Widgets)
