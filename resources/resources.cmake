# The program's pictures: one vector drawing per named picture, reached as
# ":/pictures/<name>.svg". They are compiled into the window library, so the
# program and every test executable that links it carry them.
file(GLOB HL_PICTURE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/svg/*.svg)
qt_add_resources(hourloom_ui "pictures"
  PREFIX "/pictures"
  BASE ${CMAKE_CURRENT_LIST_DIR}/svg
  FILES ${HL_PICTURE_FILES})
