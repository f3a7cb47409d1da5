# What `cmake --install` puts where, and the packages `cpack` makes of it:
#   Linux: the program, its desktop entry, AppStream metadata, icons and manual page under
#   the usual folders of CMAKE_INSTALL_PREFIX; `cpack -G DEB` makes huevista_<version>_<arch>.deb
#   with its dependencies from dpkg-shlibdeps.
#   Windows: huevista.exe and README.txt; `cpack -G ZIP` makes Huevista-<version>-win32.zip
#   (win64 for the x86_64 build).
if(NOT TARGET huevista)
  return()
endif()

set(CPACK_PACKAGE_NAME Huevista)
set(CPACK_PACKAGE_VENDOR Norvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen colour picker with a magnifier")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.norvale.example/huevista")
set(CPACK_PACKAGE_CONTACT "Norvale <support@norvale.example>")
set(CPACK_STRIP_FILES ON)
set(huevista_packaging "${PROJECT_SOURCE_DIR}/packaging")

if(WIN32)
  install(TARGETS huevista RUNTIME DESTINATION .)
  # Notepad before Windows 10 shows a file of bare line feeds as one line.
  configure_file("${huevista_packaging}/windows/README.txt"
    "${PROJECT_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
  set(CPACK_PACKAGE_FILE_NAME "Huevista-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
endif()

# Linux, where the freedesktop.org standards and Debian policy put each file.
set(linux "${huevista_packaging}/linux")
set(docdir "${CMAKE_INSTALL_DATADIR}/doc/huevista")
install(TARGETS huevista RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${linux}/${HUEVISTA_APP_ID}.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${linux}/${HUEVISTA_APP_ID}.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(HUEVISTA_ICON_DIR)  # drawn by a tool that runs on the build machine: not when cross-built
  install(DIRECTORY "${HUEVISTA_ICON_DIR}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
install(FILES "${linux}/copyright" DESTINATION ${docdir})

# The manual page and the change log go compressed, reproducibly (no name, no time).
find_program(HUEVISTA_GZIP gzip REQUIRED)
set(compressed "")
foreach(file huevista.1 changelog)
  add_custom_command(
    OUTPUT "${PROJECT_BINARY_DIR}/packaging/${file}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/packaging"
    COMMAND "${HUEVISTA_GZIP}" -9 -n -c "${linux}/${file}" > "${PROJECT_BINARY_DIR}/packaging/${file}.gz"
    DEPENDS "${linux}/${file}"
    VERBATIM)
  list(APPEND compressed "${PROJECT_BINARY_DIR}/packaging/${file}.gz")
endforeach()
add_custom_target(huevista_packaging_files ALL DEPENDS ${compressed})
install(FILES "${PROJECT_BINARY_DIR}/packaging/huevista.1.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME huevista)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened with dlopen at the first look at the monitors (libXext: the first capture or tool
# tip; libfontconfig: once the first frame is up, to confirm its faces), so that start-up
# does not load them; the scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, libxrandr2, libxinerama1, libfontconfig1")
# Opened with dlopen in Wayland sessions only (the desktop's portals over D-Bus; the
# native Wayland backend's libraries), so the shared-library scan cannot see them; the
# program runs on X11 without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsystemd0")
if(HUEVISTA_WITH_WAYLAND)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
    ", libwayland-client0, libwayland-cursor0, libxkbcommon0")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description, in lines of under 80 characters; CPack puts the summary above
# it as the synopsis and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Huevista freezes the screen and shows the pixel under the pointer through a
round magnifier of 2 to 32 times. A small always-on-top panel shows the colour
as decimal red, green and blue, as Delphi, C++ and HTML constants, and as hue,
saturation and lightness; a click on a value copies it. Ctrl+Shift+P starts a
pick from any program, and the panel hides to a notification-area icon.")
include(CPack)
