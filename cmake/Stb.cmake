# stb's PNG reader and writer: header-only, from Debian's libstb-dev, compiled into our
# programs, so nothing is needed at run time. As a system folder its own warnings stay
# quiet. (Cross builds point HUEVISTA_STB_INCLUDE_DIR at a folder holding only stb, in
# their toolchain file.)
find_path(HUEVISTA_STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
add_library(huevista_stb INTERFACE)
target_include_directories(huevista_stb SYSTEM INTERFACE ${HUEVISTA_STB_INCLUDE_DIR})

# huevista_stb_implementation(<target> <source>...): <source>, a file of <target> that
# defines stb's implementation, is compiled without the warnings stb's code sets off.
# A system header's warnings are dropped only while every function of the inlining chain
# is in a system header: once GCC inlines stb's encoder into our function (at -O3, into
# WritePng), its -Wnull-dereference on stb's unchecked realloc results is reported as
# ours. Call it after the target's folder has been added.
function(huevista_stb_implementation target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}")
    set_property(SOURCE "${source}" TARGET_DIRECTORY ${target}
      APPEND PROPERTY COMPILE_OPTIONS -Wno-null-dereference)
  endforeach()
endfunction()
