hl_core(globals.cpp folders.cpp ticks.cpp)
hl_ui(dialogs.cpp form.cpp list_box.cpp pictures.cpp main_menu_bar.cpp)
hl_core(list_file.cpp prefs_file.cpp data_location.cpp)
hl_ui(list_file_ui.cpp canvas.cpp centred.cpp splash_window.cpp about_window.cpp app.cpp)
