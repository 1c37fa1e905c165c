# Window-free ledger code (money text, the project file, totals) and the
# project window's file handling.
hl_core(money.cpp project_file.cpp)
hl_ui(session_ledger.cpp)
