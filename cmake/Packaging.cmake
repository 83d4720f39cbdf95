# The Debian package, built by CPack's DEB generator from the same install rules that
# cmake --install follows. scripts/package and the package test run cpack; the ordinary build
# does not.

# Every Debian package carries its copyright and changelog; cmake --install leaves them out.
set(bigtext_debian_dir "${CMAKE_CURRENT_BINARY_DIR}/debian")
file(MAKE_DIRECTORY "${bigtext_debian_dir}")
add_custom_command(OUTPUT "${bigtext_debian_dir}/changelog.gz"
    COMMAND gzip -9n -c "${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/changelog" > "${bigtext_debian_dir}/changelog.gz"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/changelog"
    COMMENT "Compressing the Debian changelog")
add_custom_target(bigtext_debian_changelog ALL DEPENDS "${bigtext_debian_dir}/changelog.gz")
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/copyright" "${bigtext_debian_dir}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT debian EXCLUDE_FROM_ALL)

set(BIGTEXT_PACKAGE_MAINTAINER "Seed 661c3b18 maintainers <maintainers@users.noreply.c-seed-661c3b18.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bigtext)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "bigtext opens one small frameless window. Type a text, pick a colour and
confirm, and the text fills the window in large letters of that colour. The
letters follow the window's height as it is resized with the grip in its
corner; dragging the window's surface moves it and Esc closes it.")
set(CPACK_PACKAGE_CONTACT "${BIGTEXT_PACKAGE_MAINTAINER}")

# One package holding both components.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL bigtext debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BIGTEXT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found in the program's shared libraries: Qt's X11 platform plugin
# and a font with the Chinese characters of the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
# Without Qt's Wayland plugin the program still runs on a Wayland session, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
