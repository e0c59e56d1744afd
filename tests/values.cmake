# Property-list values, their JSON form and coding, URLs and the Unicode rules of texts.
quorvel_test(values_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/values/UrlTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/UnicodeTextTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/PlistValueTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/PlistValueJsonTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/JsonWriterTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/PlistCodingTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/values/BinaryPlistTests.cpp
    LIBS quorvel_core)
