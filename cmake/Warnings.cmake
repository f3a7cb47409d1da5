# Our own targets link huevista_warnings: every warning on. They are errors only when
# asked for (-DHUEVISTA_WERROR=ON, as scripts/test.sh builds), so that a newer or other
# compiler with a new warning still builds the program for people who only want to use it.
option(HUEVISTA_WERROR "Treat compiler warnings as errors" OFF)

add_library(huevista_warnings INTERFACE)
target_compile_options(huevista_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough
  # Designated initializers leave defaulted members out on purpose.
  -Wno-missing-field-initializers
  # GCC 12 at -O3 reports false overlaps inside libstdc++'s std::string, where it has
  # inlined operator+ into our code (GCC bug 105329); GCC 13 no longer does.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(HUEVISTA_WERROR)
  target_compile_options(huevista_warnings INTERFACE -Werror)
endif()
