# "cpack -G DEB" builds a Debian package of everything the install rules list, installed below /usr. Its
# library dependencies come from dpkg-shlibdeps; the packages named here are what the program needs at run
# time beyond them: libcurl, which it loads only when it sends usage statistics (so dpkg-shlibdeps cannot
# see it), the MIME database for its desktop entries, and the fonts it draws with.
set(CPACK_PACKAGE_NAME quarloview)
set(CPACK_PACKAGE_VENDOR "QuarloUtility")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fast viewer for pictures, folders and comic book archives")
set(CPACK_PACKAGE_CONTACT "QuarloView developers <quarloview@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, shared-mime-info, hicolor-icon-theme, fonts-dejavu-core, fonts-nanum, fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils")
include(CPack)
