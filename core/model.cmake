target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Url.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnicodeText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistValuePropertyList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistValueJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistCoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockPosition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockTile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockLayoutPreparation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockLayoutEdits.cpp
)
target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dock/PlistDomain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dock/BinaryPlistText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dock/BinaryPlistReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dock/BinaryPlistWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dock/XmlPlist.cpp
)
