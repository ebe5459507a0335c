# kelvara_gzip(SOURCE OUTPUT): OUTPUT made at build time as SOURCE compressed by gzip -9n, the form Debian
# asks of manual pages and changelogs (the largest compression, no name or time stamp inside, so that two
# builds make the same bytes).
find_program(KELVARA_GZIP gzip REQUIRED)
function(kelvara_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${KELVARA_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()
