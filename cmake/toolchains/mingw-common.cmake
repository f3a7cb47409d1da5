# What both Windows cross builds share; the toolchain files set HUEVISTA_MINGW_TRIPLET first.
# Debian's mingw-w64 with the posix thread model (std::mutex and std::thread, which
# GoogleTest needs), everything linked statically so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
get_filename_component(HUEVISTA_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_C_COMPILER ${HUEVISTA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HUEVISTA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HUEVISTA_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${HUEVISTA_MINGW_TRIPLET}-gcc-ar-posix)
set(CMAKE_RANLIB ${HUEVISTA_MINGW_TRIPLET}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${HUEVISTA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into the program itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s std::string (GCC bug
# 105329), which our -Werror turns into a failure: release builds use -O2.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for release builds")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for release builds")
# A release program carries no symbol table.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-s" CACHE STRING "Linker flags for release builds")

# stb is header-only and portable, but the host's /usr/include must not go on the
# cross compiler's search path: a folder in the build tree holds just the stb headers,
# and every file sees it as a system folder, as the host's compiler sees /usr/include.
set(CMAKE_C_FLAGS_INIT "")
set(CMAKE_CXX_FLAGS_INIT "")
if(EXISTS /usr/include/stb/stb_image_write.h)
  set(_huevista_host_headers "${CMAKE_BINARY_DIR}/host-headers")
  if(NOT EXISTS "${_huevista_host_headers}/stb")
    file(MAKE_DIRECTORY "${_huevista_host_headers}")
    file(CREATE_LINK /usr/include/stb "${_huevista_host_headers}/stb" SYMBOLIC)
  endif()
  set(HUEVISTA_STB_INCLUDE_DIR "${_huevista_host_headers}" CACHE PATH "Folder that holds stb/")
  string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${_huevista_host_headers}")
endif()
