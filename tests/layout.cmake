quorvel_test(layout_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockKeyTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockTileTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockLayoutTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockLayoutPreparationTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockLayoutEditsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/layout/DockDomainFileTests.cpp
    LIBS quorvel_core)
