target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Uuid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonMembers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Profile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibraryFileError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibraryFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFileError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/profiles/ProfileJsonText.cpp
)
