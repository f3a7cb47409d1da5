# The Windows release as a ZIP: `cpack` in a Windows build folder writes
# Huevista-<version>-win32.zip (win64 for the x86_64 build) holding huevista.exe.
if(NOT WIN32 OR NOT TARGET huevista)
  return()
endif()

install(TARGETS huevista RUNTIME DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Huevista)
set(CPACK_PACKAGE_VENDOR Norvale)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Huevista colour picker")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_PACKAGE_FILE_NAME "Huevista-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
