# The project window's parts, one file per line.
hl_core(stopwatch.cpp)
hl_core(status.cpp)
hl_ui(shapes.cpp)
hl_ui(status_picture.cpp)
hl_core(amount_sort_key.cpp)
hl_ui(list_behaviours.cpp)
hl_ui(linked_files.cpp)
