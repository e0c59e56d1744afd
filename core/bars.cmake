target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BarIconSize.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarRow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarSettingsDisplays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarProfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollStepper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarPlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarVisibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayBarMode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MirrorList.cpp
)
