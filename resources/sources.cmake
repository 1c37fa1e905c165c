# The program's pictures: one vector drawing per named picture, reached as
# ":/pictures/<name>.svg". They are compiled into the window library, so the
# program and every test executable that links it carry them.
hl_pictures(svg)
