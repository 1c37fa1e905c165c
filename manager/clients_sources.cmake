# The Clients tab, the clients file and the New Project dialog.
hl_core(client_text.cpp)
hl_ui(clients_tab.cpp project_name_window.cpp)
