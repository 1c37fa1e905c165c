# Window-free ledger code (formats, money, totals) and the ledger's window code.
include(${CMAKE_CURRENT_LIST_DIR}/core_sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/ui_sources.cmake OPTIONAL)
