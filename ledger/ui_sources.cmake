hl_ui(session_ledger.cpp)
