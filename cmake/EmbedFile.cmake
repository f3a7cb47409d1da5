# huevista_embed_file(<target> <file> <symbol>): compiles the bytes of <file> into
# <target> as `extern const unsigned char <symbol>[]` and `<symbol>Size`, in namespace
# huevista::embedded. Works the same in cross builds: nothing runs on the build machine
# but CMake itself.
function(huevista_embed_file target file symbol)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake"
    DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
