# The fonts every test and benchmark sees: DejaVu's core faces and Liberation Sans.
# Liberation Sans 2 is in fonts-liberation2's folder on Debian 12 and older Ubuntus, and in
# fonts-liberation's on Debian 13 and later, where fonts-liberation2 is an empty package
# that depends on it. The older folder comes first: beside it, the same folder name may
# hold Liberation 1, whose glyphs differ.
#   HUEVISTA_TEST_FONTS_CONF      the fontconfig file the tests run with (made in the build)
#   HUEVISTA_TEST_LIBERATION_SANS Liberation Sans Regular, as that file names it
find_path(HUEVISTA_LIBERATION_DIR LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT HUEVISTA_LIBERATION_DIR)
  # Cross builds' tests run under Wine, whose text comes through GDI: they need no file.
  set(HUEVISTA_LIBERATION_DIR /usr/share/fonts/truetype/liberation2)
  if(NOT CMAKE_CROSSCOMPILING)
    message(WARNING "Liberation Sans not found: the text tests will fail. "
      "Install fonts-liberation2 (or fonts-liberation on Debian 13 and later).")
  endif()
endif()
set(HUEVISTA_TEST_LIBERATION_SANS ${HUEVISTA_LIBERATION_DIR}/LiberationSans-Regular.ttf)
set(HUEVISTA_TEST_FONTS_CONF ${PROJECT_BINARY_DIR}/tests/fonts/fonts.conf)
configure_file(${PROJECT_SOURCE_DIR}/tests/fonts/fonts.conf.in ${HUEVISTA_TEST_FONTS_CONF} @ONLY)
