hl_ui(manager_window.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/clients_sources.cmake OPTIONAL)
