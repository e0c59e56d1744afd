quorvel_test(profiles_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/UuidTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileLibraryTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/LibraryFileTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileFileTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileJsonTextTests.cpp
    LIBS quorvel_core)
