hl_ui(session_window.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/parts_sources.cmake OPTIONAL)
