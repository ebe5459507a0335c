# `make package`: a Debian package of the Linux build. Everything `make install` installs goes in, under
# /usr, whatever CMAKE_INSTALL_PREFIX says.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvara")
set(CPACK_PACKAGE_CONTACT "Kelvara maintainers <maintainers@kelvara.example>" CACHE STRING
    "The package's Maintainer field")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintain Vantrel input files: merge, subtract, split, compress")
set(CPACK_PACKAGE_DESCRIPTION
"Kelvara maintains Vantrel input files, text files of a header and one line
per candidate value k of an exponent n. Its commands:
 union          merge two or many files, every k once, in ascending order
 intersect      keep the k's found in both files (normalised 64-bit k)
 not-intersect  keep the k's found in both files (plain 32-bit k)
 subtract       keep the k's of one file that are not in another
 set-p          copy a file with the p of its header replaced
 extract-k      copy the k's that lie between two bounds
 split          cut a file into shares, each a valid input file
 info           describe files: header, p, k lines, first and last k, order
 compress       write the compressed Vantrel file
 expand         turn a compressed Vantrel file back into text

This package holds the desktop program, kelvara, and the command-line program,
kelvara-cli, which runs the same operations for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the programs' shared libraries (dpkg-shlibdeps, of dpkg-dev), never a list by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The form is drawn in the fonts of fonts-wine (MS Sans Serif, Tahoma); without them it falls back to the
# system's sans serif.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
include(CPack)

# The package's documentation folder: the licence in Debian's machine-readable copyright format, and the
# changelog, compressed.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/gzip.cmake)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
kelvara_gzip(${CMAKE_BINARY_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kelvara)
