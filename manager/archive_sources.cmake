# Archiving and reinstalling projects, and the client import.
hl_core(archive.cpp csv_import.cpp)
hl_ui(archive_window.cpp custom_import_window.cpp archive_actions.cpp)
