# The Windows downloads, made by the Windows build (target windows-dist, part of the default build so that
# make test-windows tests them; `make windows-installer` builds it alone):
#   kelvara-VERSION-windows-x64.msi  the installer (wixl, of Debian's msitools, from resources/windows/kelvara.wxs)
#   kelvara-VERSION-windows-x64.zip  the portable folder of the same files
# Both hold the two programs stripped, the Windows user's README (resources/windows/README.txt, not the
# developer's README.md) and the licence, with CR LF line ends.
find_program(KELVARA_WIXL wixl REQUIRED)
set(kelvara_dist_name kelvara-${PROJECT_VERSION}-windows-x64)
set(KELVARA_MSI ${CMAKE_BINARY_DIR}/${kelvara_dist_name}.msi)
set(KELVARA_ZIP ${CMAKE_BINARY_DIR}/${kelvara_dist_name}.zip)
set(stage ${CMAKE_BINARY_DIR}/dist/${kelvara_dist_name})
set(staged ${stage}/kelvara.exe ${stage}/kelvara-cli.exe ${stage}/README.txt ${stage}/LICENSE.txt)

add_custom_command(OUTPUT ${staged}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_STRIP} -o ${stage}/kelvara.exe $<TARGET_FILE:kelvara>
  COMMAND ${CMAKE_STRIP} -o ${stage}/kelvara-cli.exe $<TARGET_FILE:kelvara-cli>
  COMMAND ${CMAKE_COMMAND} -D IN=${CMAKE_SOURCE_DIR}/resources/windows/README.txt -D OUT=${stage}/README.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/crlf-text.cmake
  COMMAND ${CMAKE_COMMAND} -D IN=${CMAKE_SOURCE_DIR}/LICENSE -D OUT=${stage}/LICENSE.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/crlf-text.cmake
  DEPENDS kelvara kelvara-cli ${CMAKE_SOURCE_DIR}/resources/windows/README.txt ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/cmake/crlf-text.cmake
  COMMENT "Staging the Windows downloads"
  VERBATIM)

# What wixl cannot write (the PATH entry) is added afterwards by msi-sql, which runs under Wine, through
# its msi.dll, in the build tree's prefix.
add_executable(msi-sql ${CMAKE_SOURCE_DIR}/resources/windows/msi_sql.cpp)
target_compile_definitions(msi-sql PRIVATE UNICODE _UNICODE)
target_link_options(msi-sql PRIVATE -municode)
target_link_libraries(msi-sql PRIVATE msi)

# wixl finds the files the source names in its working folder: the staged files and the icon.
set(msi_stage ${CMAKE_BINARY_DIR}/dist/msi)
add_custom_command(OUTPUT ${KELVARA_MSI}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_stage} ${KELVARA_MSI}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${msi_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${staged} ${CMAKE_BINARY_DIR}/app-win32/kelvara.ico
          ${CMAKE_SOURCE_DIR}/resources/windows/path-entry.sql $<TARGET_FILE:msi-sql> ${msi_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${msi_stage} ${KELVARA_WIXL} -a x64 -D Version=${PROJECT_VERSION}
          -o kelvara.msi ${CMAKE_SOURCE_DIR}/resources/windows/kelvara.wxs
  COMMAND ${CMAKE_COMMAND} -E chdir ${msi_stage} ${CMAKE_BINARY_DIR}/wine-run
          $<TARGET_FILE_NAME:msi-sql> kelvara.msi path-entry.sql
  COMMAND ${CMAKE_COMMAND} -E copy ${msi_stage}/kelvara.msi ${KELVARA_MSI}
  DEPENDS ${staged} ${CMAKE_BINARY_DIR}/app-win32/kelvara.ico ${CMAKE_SOURCE_DIR}/resources/windows/kelvara.wxs
          ${CMAKE_SOURCE_DIR}/resources/windows/path-entry.sql msi-sql
  COMMENT "Building ${kelvara_dist_name}.msi"
  VERBATIM)

add_custom_command(OUTPUT ${KELVARA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KELVARA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${KELVARA_ZIP} --format=zip ${kelvara_dist_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/dist
  DEPENDS ${staged}
  COMMENT "Building ${kelvara_dist_name}.zip"
  VERBATIM)

add_custom_target(windows-dist ALL DEPENDS ${KELVARA_MSI} ${KELVARA_ZIP})
