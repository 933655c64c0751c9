# Installation and the Debian package. `cmake --install BUILD --prefix PREFIX` puts the programs in
# PREFIX/bin, their manual pages in PREFIX/share/man/man1 and README and the licence in
# PREFIX/share/doc/brenvik (GNUInstallDirs, so distributions' conventions hold); test, benchmark and
# measurement programs stay in the build. `cpack -G DEB` in the build folder packs the same files for
# /usr, with the licence and credits in Debian's copyright file and the shared libraries the companions
# link found by dpkg-shlibdeps.
include(GNUInstallDirs)

add_subdirectory(man)

install(TARGETS brenvik brenvik-stipple brenvik-tour RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET brenvik-plot)
  install(TARGETS brenvik-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brenvik)
set(CPACK_PACKAGE_VENDOR "the brenvik authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "continuous-line (TSP art) drawings from photographs")
# Lines for the package's long description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "brenvik turns a stippled picture into one continuous line, the way TSP art is"
       "drawn on plotters and lasers. brenvik-stipple turns a photograph into dots,"
       "brenvik-tour finds a short closed tour through them, brenvik draws the tour as"
       "one path of constant width or as a ribbon that swells with the dots, and"
       "brenvik-plot draws it in real units for pen plotters, lasers and cutters.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A packager names a maintainer with an address: -DCPACK_DEBIAN_PACKAGE_MAINTAINER="Name <address>".
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the brenvik authors")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Debian's copyright file goes into the package only; an installation by hand has LICENSE.
configure_file(packaging/copyright_install.cmake.in packaging/copyright_install.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright_install.cmake)
include(CPack)

# The tests install and package this build; once per CI run is enough (the clang preset turns them off).
option(BRENVIK_INSTALL_TESTS "Test the installation and the Debian package" ON)
if(BUILD_TESTING AND BRENVIK_INSTALL_TESTS)
  add_subdirectory(tests/install)
endif()
