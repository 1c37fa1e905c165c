# The preferences window, moving the program folder between its two roots and
# the copy of the invoice header image.
hl_core(data_move.cpp header_image.cpp)
hl_ui(prefs_window.cpp)
