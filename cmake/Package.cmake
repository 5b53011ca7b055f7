# The Debian package (`make deb`): what `cmake --install` puts under /usr (and the settings
# file under /etc), with the dependencies read off the shared libraries it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvixview)
set(CPACK_PACKAGE_VENDOR "Vorn Software")
set(CPACK_PACKAGE_CONTACT "Orvix Viewer developers <orvixview@vorn.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast image viewer, converter and light image editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Orvix Viewer browses folders of pictures, shows them and runs slide shows, converts\n"
       "files and whole folders between about thirty formats, retouches pictures, makes\n"
       "thumbnail folders and prints contact sheets. ovimg converts from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The file list draws file types with the desktop's icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme")
# The package's own libraries are found beside the programs, not among the system's.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The desktop learns of the new MIME types and the menu entry when the package comes and goes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/desktop/debian/postinst
    ${PROJECT_SOURCE_DIR}/data/desktop/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
