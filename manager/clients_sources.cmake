# The Clients tab, the clients file and the New Project dialog.
hl_core(client_text.cpp)
