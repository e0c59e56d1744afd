target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DockPreferencesError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switching/FilePreferencesStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemDockPreferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryDockPreferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockBackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackupShelf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuorvelError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Quorveler.cpp
)
