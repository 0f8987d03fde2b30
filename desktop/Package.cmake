# The Debian package (scripts/package.sh): merxa_VERSION_ARCH.deb from the
# install rules of this build. Included from the top-level CMakeLists.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merxa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Merxa developers <dev@merxa.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "till and back office for shops and supermarkets")
set(CPACK_PACKAGE_DESCRIPTION "Merxa: the cashier's till (scanner and function keys) and the whole back
office of a small shop or supermarket: purchasing, wholesale, delivery
sales, scrap, stocktake, stock alarms, debts, wages, members with points,
users with rights, histories, reports, statistics, printing, spreadsheet
export and a daily sales e-mail. Every screen is in Chinese.

商店与超市的前台收银和后台管理系统。")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, found by dpkg-shlibdeps; then what Qt
# loads at run time: the SQLite and PostgreSQL drivers (a file or a
# server), the TIFF pictures of the picture tool, and the Chinese font
# every screen is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-image-formats-plugins, fonts-noto-cjk")
# Qt's own Chinese texts (file dialogs, edit menus), the opener of the
# manual, and pg_dump / pg_restore for the backups of a server shop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, postgresql-client")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
