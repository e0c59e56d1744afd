# The application model: settings, the system locator, the model with its actions, the undo
# manager and the ports through which it shows and asks things. Qt Core only; no display needed.
add_library(quorvel_model STATIC)
set_target_properties(quorvel_model PROPERTIES AUTOMOC ON)
target_include_directories(quorvel_model PUBLIC ${PROJECT_SOURCE_DIR})
target_sources(quorvel_model PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/model/AppModel.h
    ${CMAKE_CURRENT_LIST_DIR}/model/AppModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/AppModelEdits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/AppModelSwitching.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/AppSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/model/AppSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/Clock.h
    ${CMAKE_CURRENT_LIST_DIR}/model/Confirmer.h
    ${CMAKE_CURRENT_LIST_DIR}/model/DockRestartListener.h
    ${CMAKE_CURRENT_LIST_DIR}/model/DockScrollController.h
    ${CMAKE_CURRENT_LIST_DIR}/model/DockScrollController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/FileChooser.h
    ${CMAKE_CURRENT_LIST_DIR}/model/FileViewer.h
    ${CMAKE_CURRENT_LIST_DIR}/model/FileWorker.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ThreadFileWorker.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ThreadFileWorker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/ManualClock.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ManualClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/MemoryConfirmer.h
    ${CMAKE_CURRENT_LIST_DIR}/model/MemoryDockRestartListener.h
    ${CMAKE_CURRENT_LIST_DIR}/model/MemoryFileChooser.h
    ${CMAKE_CURRENT_LIST_DIR}/model/MemoryFileViewer.h
    ${CMAKE_CURRENT_LIST_DIR}/model/MemoryWindowOpener.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ModelPorts.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ModelText.h
    ${CMAKE_CURRENT_LIST_DIR}/model/ModelText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/QtClock.h
    ${CMAKE_CURRENT_LIST_DIR}/model/QtClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/SystemLocator.h
    ${CMAKE_CURRENT_LIST_DIR}/model/SystemLocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/UndoManager.h
    ${CMAKE_CURRENT_LIST_DIR}/model/UndoManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model/WindowOpener.h
)
# The platform library only for the app bundle lookup behind SystemLocator.
target_link_libraries(quorvel_model
    PUBLIC quorvel_core Qt6::Core
    PRIVATE quorvel_platform ICU::uc ICU::i18n)
