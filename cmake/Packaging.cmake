# `cpack` in a build folder makes lanesong_<version>_<arch>.deb, installing under /usr. Its library
# dependencies are read from the programs by dpkg-shlibdeps, so they match the build machine's
# Debian release.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanesong)
set(CPACK_PACKAGE_VENDOR "Lanesong")
set(CPACK_PACKAGE_CONTACT "Lanesong developers <lanesong@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "piano rhythm game: tap the tiles in time with the music")
set(CPACK_PACKAGE_DESCRIPTION
    "Four lanes of tiles scroll towards the music line; tap each one as it crosses to sound its notes on a
sampled piano, or play along with a backing track. Sixteen public-domain songs are built in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see it: libcrypto is opened at the first encryption.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3")
# Not linked, but used: https addresses need the certificates, web links the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils")
include(CPack)
