# Scrolling over the Dock: the session, its restart limiter, the engine and its pure rules.
target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ScrollSample.h
    ${CMAKE_CURRENT_LIST_DIR}/DockRestartLimiter.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollEffect.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollSession.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollTap.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollContext.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollGate.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollGate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollArea.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollArea.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollEngine.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollPlacement.h
    ${CMAKE_CURRENT_LIST_DIR}/DockScrollPlacement.cpp
)
