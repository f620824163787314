# `cmake --install` lays the game out under a prefix: the game and the save and translation
# tools in bin/, the assets in share/citydrive/assets (found from the executable), a desktop entry
# and an icon. `cpack -G DEB` (scripts/package) makes a Debian package of the same.
install(TARGETS citydrive citydrive-prefs citydrive-l10n RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CITYDRIVE_INSTALL_ASSETS}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/citydrive.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/assets/resources/UI/AppIcon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME citydrive.png)

set(CPACK_PACKAGE_NAME citydrive)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D street-driving game in an open city")
set(CPACK_PACKAGE_DESCRIPTION "A single-player driving game: an open city with traffic, missions, and a garage of cars to buy, tune and dress.")
set(CPACK_PACKAGE_CONTACT "citydrive developers <citydrive@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the executables' own links; the GL driver and the fonts are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, fonts-noto-core, fonts-noto-cjk")
include(CPack)
