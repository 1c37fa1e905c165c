# The manager window and its project list.
hl_core(project_list.cpp)
hl_ui(manager_window.cpp picture_button.cpp refused_names.cpp)
# The Clients tab, the clients file and the New Project dialog.
hl_core(client_text.cpp)
hl_ui(clients_tab.cpp project_name_window.cpp)
# Archiving and reinstalling projects, and the client import.
hl_core(archive.cpp csv_import.cpp)
hl_ui(archive_window.cpp custom_import_window.cpp archive_actions.cpp)
