hl_core(money.cpp project_file.cpp)
