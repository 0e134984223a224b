# The Debian package: in the build folder, "cpack -G DEB" makes
# purgely_VERSION_amd64.deb from the install rules, installed under /usr, with
# its library dependencies found by dpkg-shlibdeps. It also installs the man
# page, the copyright and the changelog that Debian asks of every package.
if(NOT UNIX OR APPLE)
  return()
endif()

find_program(PURGELY_GZIP gzip REQUIRED)
set(PURGELY_PACKAGE_FILES "${CMAKE_CURRENT_BINARY_DIR}/package")

# Debian wants these compressed, and the same bytes at every build (-n).
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${PURGELY_PACKAGE_FILES}/changelog"
               @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/docs/purgely.1.in" "${PURGELY_PACKAGE_FILES}/purgely.1" @ONLY)
foreach(source IN ITEMS "${PURGELY_PACKAGE_FILES}/purgely.1" "${PURGELY_PACKAGE_FILES}/changelog")
  get_filename_component(name "${source}" NAME)
  add_custom_command(OUTPUT "${PURGELY_PACKAGE_FILES}/${name}.gz"
                     COMMAND "${PURGELY_GZIP}" -9n -c "${source}" > "${PURGELY_PACKAGE_FILES}/${name}.gz"
                     DEPENDS "${source}" VERBATIM)
  list(APPEND PURGELY_COMPRESSED "${PURGELY_PACKAGE_FILES}/${name}.gz")
endforeach()
add_custom_target(purgely_package_files ALL DEPENDS ${PURGELY_COMPRESSED})

install(FILES "${PURGELY_PACKAGE_FILES}/purgely.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" "${PURGELY_PACKAGE_FILES}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/purgely")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME purgely)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Kestrolan)
set(CPACK_PACKAGE_CONTACT "Kestrolan <purgely@kestrolan.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clear browser caches, cookies, the trash and temporary files")
set(CPACK_PACKAGE_DESCRIPTION
    "Purgely is a desktop clean-up utility. Tick the clean-up items you want and
start a run: the caches and cookies of the Mozilla and Chromium browser
families, the trash, the recent-documents lists, old temporary files and
stray files in the home folder. Each item is a small shell script that can be
edited, and previewed with --preview. A finder searches a folder tree for
files that match wildcard patterns and deletes the ones you pick.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sounds come from libcanberra, which the program opens itself at the first
# sound, so the shared-library scan cannot see it; the cookies item edits the
# cookie databases with SQLite's shell when the user keeps sites.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcanberra0, sqlite3")
# The clean-up scripts: awk, find, sed and the shell are in every Debian
# system; a desktop notification needs notify-send.
# Qt's own texts (standard buttons) in the user's language, and gettext for
# the scripts' messages in it; without them those stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin, qt6-translations-l10n, gettext-base")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
