quorvel_test(switching_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/switching/FilePreferencesStoreTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/switching/ProcessLauncherTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/switching/MemoryDockPreferencesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/switching/SystemDockPreferencesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/switching/BackupShelfTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/switching/QuorvelerTest.cpp
    LIBS quorvel_core)
