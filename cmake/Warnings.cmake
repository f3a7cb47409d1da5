# Our own targets link huevista_warnings: every warning on, and each one an error.
add_library(huevista_warnings INTERFACE)
target_compile_options(huevista_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough -Werror
  # Designated initializers leave defaulted members out on purpose.
  -Wno-missing-field-initializers)
