# The Debian package of the build: `cmake --build build --target package`
# makes build/mvinst_VERSION_ARCH.deb with what `cmake --install` installs,
# under the prefix the build was configured with (/usr unless given), so
# that the data directory compiled into mvinst is the package's.

set(MVINST_PACKAGE_MAINTAINER "mvinst maintainers <mvinst@localhost>"
  CACHE STRING "The Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of Miravo printer descriptions (*.MVP) for the terminal")
# Debian's Description: the summary, then these lines, which CPack indents.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
mvinst is the Printer Description Facility of the Miravo word processor, the
full-screen program that creates and edits printer description files: the
control codes for bold, underline and the rest, a label, and what to send
for the characters 128 to 255. It runs in a Linux terminal as it did on a
PC under DOS, with its help and a starter library of descriptions.
mvp shows a description as text and builds it back, mvhelp compiles the
help file.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MVINST_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends worked out from the shared libraries the programs load (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Stripped as Debian's own packages are; the debugging symbols stay in the build.
set(CPACK_STRIP_FILES ON)
# The manual pages gzip-compressed in the package, as Debian keeps them;
# `cmake --install` leaves them plain.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_manual_pages.cmake)
set(CPACK_MVINST_MANUAL_DIRECTORY ${CMAKE_INSTALL_MANDIR})

include(CPack)
