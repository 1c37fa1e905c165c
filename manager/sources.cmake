hl_core(project_list.cpp)
hl_ui(manager_window.cpp picture_button.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/clients_sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/archive_sources.cmake OPTIONAL)
