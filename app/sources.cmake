hl_core(globals.cpp folders.cpp ticks.cpp)
hl_ui(dialogs.cpp form.cpp list_box.cpp pictures.cpp main_menu_bar.cpp)
