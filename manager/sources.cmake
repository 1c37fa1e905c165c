hl_ui(manager_window.cpp)
