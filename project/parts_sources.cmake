hl_core(amount_sort_key.cpp)
hl_ui(list_behaviours.cpp)
hl_ui(linked_files.cpp)
