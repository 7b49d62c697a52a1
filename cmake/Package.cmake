# Installing into a system and the Debian package (cpack -G DEB in the build folder).
#
#   /usr/lib/orvek/            the program, orvek-cli, orvek-update-server and the marker
#                              "orvek-package" (the programs run from a package)
#   /usr/lib/orvek/lib/        their private libraries (out of the linker's own folders)
#   /usr/share/orvek/install/  the read-only install copy (Data/System, Skins) from which each
#                              user's install folder is laid out at the first start
#   /usr/share/orvek/draws/    the record of the draws, for orvek-update-server
#   /usr/games/orvek, /usr/bin/orvek-cli, /usr/bin/orvek-update-server: links into /usr/lib/orvek
# A build's own install folder (build/Orvek) has no marker and is used as it is.
include(GNUInstallDirs)
set(ORVEK_PKG_DOC "${CMAKE_INSTALL_DATADIR}/doc/orvek")

set(ORVEK_PKG_LIB "lib/orvek")
set(ORVEK_PKG_COPY "share/orvek/install")
set(ORVEK_PKG_STAGE "${CMAKE_BINARY_DIR}/packaging")

set(orvek_programs orvek-cli orvek-update-server)
if(TARGET Orvek)
  list(PREPEND orvek_programs Orvek)
endif()
set(orvek_libraries KRCBL OVVFFilter orvek_platform)
# The private libraries are found relative to the programs, wherever the package is unpacked.
set_target_properties(${orvek_programs} PROPERTIES INSTALL_RPATH "\$ORIGIN/lib")
set_target_properties(${orvek_libraries} PROPERTIES INSTALL_RPATH "\$ORIGIN")
install(TARGETS ${orvek_programs} RUNTIME DESTINATION "${ORVEK_PKG_LIB}")
install(TARGETS ${orvek_libraries} LIBRARY DESTINATION "${ORVEK_PKG_LIB}/lib")
# The QR decoder, opened from beside the platform library at the first ticket picture.
install(TARGETS orvek_qr LIBRARY DESTINATION "${ORVEK_PKG_LIB}/lib")

# The marker names the read-only copy relative to the programs' folder.
file(RELATIVE_PATH orvek_copy_rel "/usr/${ORVEK_PKG_LIB}" "/usr/${ORVEK_PKG_COPY}")
file(WRITE "${ORVEK_PKG_STAGE}/orvek-package" "${orvek_copy_rel}\n")
install(FILES "${ORVEK_PKG_STAGE}/orvek-package" DESTINATION "${ORVEK_PKG_LIB}")

# From the untouched shipped copy: the build's Data/System may have been updated since.
install(FILES "${ORVEK_INSTALL_DIR}/Data/Shipped/stcs.lif" "${ORVEK_INSTALL_DIR}/Data/Shipped/info.lif"
              "${ORVEK_INSTALL_DIR}/Data/Shipped/infod.lif"
        DESTINATION "${ORVEK_PKG_COPY}/Data/System")
# The skin archives and the button pictures beside them (every file orvek-mkskin writes).
install(FILES ${ORVEK_SKIN_FILES} DESTINATION "${ORVEK_PKG_COPY}/Skins")
install(FILES "${CMAKE_SOURCE_DIR}/data/draws.csv" "${CMAKE_SOURCE_DIR}/data/stores.csv"
        DESTINATION "share/orvek/draws")

# The program is a game and goes where Debian puts games; the two tools go to bin.
foreach(link games:orvek:Orvek bin:orvek-cli:orvek-cli bin:orvek-update-server:orvek-update-server)
  string(REPLACE ":" ";" parts "${link}")
  list(GET parts 0 dir)
  list(GET parts 1 name)
  list(GET parts 2 target)
  file(MAKE_DIRECTORY "${ORVEK_PKG_STAGE}/${dir}")
  file(CREATE_LINK "../${ORVEK_PKG_LIB}/${target}" "${ORVEK_PKG_STAGE}/${dir}/${name}" SYMBOLIC)
  install(FILES "${ORVEK_PKG_STAGE}/${dir}/${name}" DESTINATION "${dir}")
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/packaging/orvek.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The after-draw notice: a user service and timer, not enabled (orvek-cli notify on).
install(FILES "${CMAKE_SOURCE_DIR}/packaging/systemd/orvek-notify.service"
              "${CMAKE_SOURCE_DIR}/packaging/systemd/orvek-notify.timer"
        DESTINATION "lib/systemd/user")
install(DIRECTORY "${ORVEK_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# Manual pages and the changelog go in compressed, as Debian wants them.
find_program(ORVEK_GZIP gzip REQUIRED)
set(orvek_gz_outputs)
foreach(page man/orvek-cli.1 man/orvek.6 man/orvek-update-server.1 changelog)
  get_filename_component(base "${page}" NAME)
  set(out "${ORVEK_PKG_STAGE}/gz/${base}.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVEK_PKG_STAGE}/gz"
    COMMAND ${ORVEK_GZIP} -9nc "${CMAKE_SOURCE_DIR}/packaging/${page}" > "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${page}" VERBATIM)
  list(APPEND orvek_gz_outputs "${out}")
endforeach()
add_custom_target(orvek_package_docs ALL DEPENDS ${orvek_gz_outputs})
install(FILES "${ORVEK_PKG_STAGE}/gz/orvek-cli.1.gz" "${ORVEK_PKG_STAGE}/gz/orvek-update-server.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${ORVEK_PKG_STAGE}/gz/orvek.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ORVEK_PKG_STAGE}/gz/changelog.gz" "${CMAKE_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${ORVEK_PKG_DOC}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME orvek)
# The follower as a systemd user service.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/orvek-update-server.service" DESTINATION "lib/systemd/user")
install(FILES "${CMAKE_SOURCE_DIR}/tools/update-server/nginx/orvek-update.conf"
        DESTINATION "${ORVEK_PKG_DOC}/examples")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvek")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_CONTACT "Orvek developers <developers@orvek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lotto 6/45 number manager")
set(CPACK_PACKAGE_DESCRIPTION "Keeps the history of every Lotto 6/45 draw, brings it up to date over HTTP,
and offers statistics, verified number picks, saved sets per day and the
winning check, with a Korean interface on a handheld-sized window. Includes
orvek-cli, the same commands without a screen, and orvek-update-server, the
second update source.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the programs themselves (dpkg-shlibdeps); the private
# libraries are found in the package. What is loaded at run time without being linked is
# named here: Qt's platform plugins, the Korean fonts, Qt's Korean texts, libcurl (the HTTP client opens
# libcurl.so.4 at its first request, so no program names it) and OpenSSL's libcrypto (the
# file and text encryption opens it when the first cipher is made), and the system's
# certificates, which the HTTPS requests to the results services are checked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "usr/${ORVEK_PKG_LIB}/lib")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-nanum, qt6-translations-l10n, libcurl4, libssl3, ca-certificates")
include(CPack)
