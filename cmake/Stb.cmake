# stb's PNG reader and writer: header-only, from Debian's libstb-dev, compiled into our
# programs, so nothing is needed at run time. As a system folder its own warnings stay
# quiet under our warnings-as-errors. (Cross builds point HUEVISTA_STB_INCLUDE_DIR at a
# folder holding only stb, in their toolchain file.)
find_path(HUEVISTA_STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
add_library(huevista_stb INTERFACE)
target_include_directories(huevista_stb SYSTEM INTERFACE ${HUEVISTA_STB_INCLUDE_DIR})
