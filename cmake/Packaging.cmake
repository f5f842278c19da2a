# The Debian package: cpack -G DEB in the build folder.
include(GNUInstallDirs)
if(ZZ_GUI)
  install(TARGETS zevazerazu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS zevazerazu-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME zevazerazu)
set(CPACK_PACKAGE_VENDOR "Zevazerazu developers")
set(CPACK_PACKAGE_CONTACT "Zevazerazu developers <zevazerazu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for a Modbus TCP to Modbus RTU protocol converter")
# Wrapped below 80 columns, a paragraph a block: CPack keeps the line breaks and marks the empty
# line between the paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Creates and edits configurations of a converter that joins a Modbus TCP
network to a serial Modbus RTU bus: the Ethernet and serial parameters, the
translate table and the enabled function codes. It composes the configuration
image and starts the updater that writes it to the device.

zevazerazu-cli composes, decodes, compares, checks and restores images,
translate tables and language files from a terminal.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zevazerazu)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG icon engine that draws the
# icons, and Qt's own translations of its dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
include(CPack)
