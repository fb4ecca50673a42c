# pagedit on the desktop: the version, the files that tie it to the desktop (the screen file
# type, the desktop entry taking a page, the thumbnailer), the licences, and the Debian package.
# PROJECT_VERSION, from project() in the top CMakeLists.txt, is the one place the version is set.

target_compile_definitions(pagedit_app PRIVATE PAGEDIT_VERSION="${PROJECT_VERSION}")

# The manual page carries the version in its footer.
configure_file(docs/pagedit.1 ${CMAKE_CURRENT_BINARY_DIR}/pagedit.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pagedit.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES assets/pagedit-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME pagedit.xml)
install(FILES assets/pagedit.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
# Debian's place for the licences is the copyright file of the package's documentation.
install(FILES COPYRIGHT DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack makes pagedit_VERSION_amd64.deb (run.sh --package: in build/); the libraries it depends on
# are read from what the executable links (dpkg-shlibdeps). The desktop's caches of MIME types
# and desktop entries are brought up to date by their own packages' triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagedit)
set(CPACK_PACKAGE_VENDOR "the pagedit authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor of one 640 x 480, 16-colour page")
set(CPACK_PACKAGE_DESCRIPTION
    "pagedit edits one screen-sized page that mixes text typed on a character grid with brushes, shapes, blocks and stamped 16-colour pictures, and saves it as a screen file of run records (.vrn).")
set(CPACK_PACKAGE_CONTACT "the pagedit authors <pagedit@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
include(CPack)
