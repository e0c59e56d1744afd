# The help window and the welcome window, and their registration with the window opener.
add_library(quorvel_guide STATIC)
set_target_properties(quorvel_guide PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_guide PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_guide PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideConfiguration.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideConfiguration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideFonts.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideFonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/HelpTopic.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/HelpTopic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/HelpView.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/HelpView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/WelcomeView.h
    ${CMAKE_CURRENT_LIST_DIR}/guide/WelcomeView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide/WindowCommands.h
)
target_link_libraries(quorvel_guide
    PUBLIC quorvel_shell quorvel_model quorvel_platform Qt6::Widgets)
