# Validating a full feed and opening the More Mac Apps window, with their anchors.
add_executable(more_apps_bench ${CMAKE_CURRENT_LIST_DIR}/MoreAppsBench.cpp)
target_include_directories(more_apps_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(more_apps_bench PRIVATE quorvel_more_apps benchmark::benchmark nlohmann_json::nlohmann_json)
