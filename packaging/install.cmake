# What `cmake --install build --prefix P` puts under P, and the Debian package made
# from the same files by `cpack -G DEB` in the build folder (scripts/package-deb.sh).
# The binary looks for its assets at <bindir>/FTS_ASSETS_FROM_BIN (set at the top level).
set(FTS_APP_ID org.farmtoshelf.FarmToShelf)

install(TARGETS farmtoshelf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/farmtoshelf)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${FTS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${FTS_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${FTS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/farmtoshelf)

set(CPACK_PACKAGE_NAME farmtoshelf)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Farm to Shelf developers")
set(CPACK_PACKAGE_CONTACT "Farm to Shelf developers <farmtoshelf@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle arcade farm-and-shop game")
set(CPACK_PACKAGE_DESCRIPTION "Grow sunflowers and corn, keep bees and sheep, run the machines, stock the shop's
racks and serve the customers at the checkout. Build the map spot by spot, hire
staff and chase the thieves. Plays with the mouse, touch, the keyboard or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # farmtoshelf_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links (Debian 12 names and versions), the OpenGL and
# EGL loaders that SDL and libepoxy open at run time, and the fonts of the texts. The
# colour icons are baked into the binary by the build (render/tools/bake_icons.cpp), so
# the emoji font they come from is needed to build the package, not to run it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libsdl2-2.0-0 (>= 2.26), libsdl2-ttf-2.0-0 (>= 2.20),\
 libepoxy0 (>= 1.5), libsqlite3-0 (>= 3.40), libstb0, libgl1, libegl1, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
