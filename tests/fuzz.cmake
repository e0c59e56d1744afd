# Fuzz targets, one per decoder of outside bytes, each driven by the mutation driver of
# tests/fuzz. A short deterministic run of each is a unit test; scripts/fuzz runs them for longer
# in a build with the sanitizers.
function(quorvel_fuzz name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
    add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzDriver.cpp ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    add_test(NAME ${name}
        COMMAND ${name} --runs 3000 --crashes ${CMAKE_CURRENT_BINARY_DIR}/fuzz-crashes ${F_SEEDS})
    set_tests_properties(${name} PROPERTIES LABELS "unit;fuzz" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

set(corpus ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus)
quorvel_fuzz(fuzz_binary_plist SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzBinaryPlist.cpp
    LIBS quorvel_core SEEDS ${corpus}/binary-plist ${CMAKE_CURRENT_LIST_DIR}/data/dock)
quorvel_fuzz(fuzz_xml_plist SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzXmlPlist.cpp
    LIBS quorvel_core SEEDS ${corpus}/xml-plist ${CMAKE_CURRENT_LIST_DIR}/data/dock/dock-60.xml)
quorvel_fuzz(fuzz_library_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzLibraryFile.cpp
    LIBS quorvel_core SEEDS ${corpus}/library)
quorvel_fuzz(fuzz_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzImport.cpp
    LIBS quorvel_core SEEDS ${corpus}/import)
quorvel_fuzz(fuzz_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzSettings.cpp
    LIBS quorvel_model SEEDS ${corpus}/settings)
