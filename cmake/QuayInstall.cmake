# Install layout and the Debian package.
#
#   bin/quaydesk, bin/quaylook, bin/quaysim, bin/quayteam
#   share/quaydesk/web.gif                      the connecting animation: data files live under
#                                               share/quaydesk, which the program finds from its
#                                               bin folder (a build tree has it beside the program)
#   lib/quaydesk/liborvocommunicationengine.so  the engine loader's fallback, ../lib/quaydesk/
#                                               seen from the program
#   share/applications/quaydesk.desktop, share/icons/hicolor/scalable/apps/quaydesk.svg
#
# The captions (nl, en, pt) of the windows and of the purchases are compiled into the programs'
# resources (:/i18n); the standard dialogs' texts come from Qt's own translations
# (qt6-translations-l10n), so no translation file is installed separately.
if(QUAYDESK_CORE_ONLY)
  return()
endif()

install(TARGETS quaydesk quaylook RUNTIME DESTINATION bin COMPONENT quaydesk)
if(TARGET quaysim)
  install(TARGETS quaysim RUNTIME DESTINATION bin COMPONENT quaydesk)
endif()
# The team database's command line, which scripts/team-db-init runs.
install(TARGETS quayteam RUNTIME DESTINATION bin COMPONENT quaydesk)
# A plugin loaded by path, not a linked library: no soname links, no development files.
install(TARGETS quay_commengine LIBRARY DESTINATION lib/quaydesk NAMELINK_SKIP COMPONENT quaydesk)
install(FILES ${QUAY_CONNECTING_ANIMATION} DESTINATION share/quaydesk COMPONENT quaydesk)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quaydesk.desktop DESTINATION share/applications COMPONENT quaydesk)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quaydesk.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT quaydesk)

# cpack -G DEB in the build folder: quaydesk_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quaydesk)
set(CPACK_PACKAGE_VENDOR "Quaydesk")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Remote buying at descending-price clock auctions")
set(CPACK_PACKAGE_DESCRIPTION "Quaydesk logs a buyer in to the auction organisation's server and clock \
gateway, follows two auction clocks and buys at the price on screen with one function key. \
Quaylook shows a hall's webcam page; quaysim is a local auction for trying it out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quaydesk maintainers <maintainers@quaydesk.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The Qt 6 libraries the programs link come from dpkg-shlibdeps; the rest is loaded at run time:
# the web engine's helper process, Liberation Sans for "Arial", Qt's own translations, which
# the standard dialogs (save, print preview) follow in the buyer's language, the SQLite driver
# of the market file and the PostgreSQL driver of the team server. The X platform plugin
# and the GIF reader ship with libqt6gui6, which the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS 
  "libqt6webenginecore6-bin, fonts-liberation, qt6-translations-l10n, libqt6sql6-sqlite, libqt6sql6-psql")
include(CPack)
