# `make package`: a Debian package of the Linux build. Everything `make install` installs goes in, under
# /usr, whatever CMAKE_INSTALL_PREFIX says.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvara")
set(CPACK_PACKAGE_CONTACT "Kelvara maintainers <maintainers@kelvara.example>" CACHE STRING
    "The package's Maintainer field")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintain Vantrel input files: merge, split, compress, expand")
set(CPACK_PACKAGE_DESCRIPTION
"Kelvara maintains Vantrel input files, text files of a header and one line
per candidate value k of an exponent n. It merges two files (union and
intersections), replaces the p of a header, extracts a range of k, and
converts to and from the compressed Vantrel file.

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
