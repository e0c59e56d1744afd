target_sources(quorvel_platform_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ProcessLauncher.cpp
)
