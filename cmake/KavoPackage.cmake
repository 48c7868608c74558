# The Debian package: `cpack -G DEB` in the build folder makes kavo_<version>_<arch>.deb, which
# installs the app (not the developer tools) under /usr. Its library dependencies are found by
# dpkg-shlibdeps; what the app loads by name at run time is listed here.
set(CPACK_PACKAGE_NAME kavo)
set(CPACK_PACKAGE_VENDOR "KAVO")
set(CPACK_PACKAGE_CONTACT "KAVO <contact@kavo.ro>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lesson movies, mini-games and the magazine for young children")
set(CPACK_PACKAGE_DESCRIPTION "KAVO accompanies a printed magazine series for young children: chapters \
of lesson movies and mini-games, and the magazine itself on screen, spread by spread. Texts are \
Romanian, with English as a second language.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kavo.ro/")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL kavo)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts' font and the desktop's folder and opener helpers are found by name, not linked; so
# is the movie player's library, opened when the first movie plays.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libmpv2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs, xdg-utils")
include(CPack)
