hl_ui(session_window.cpp)
