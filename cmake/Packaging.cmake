# The Debian package of the program: `cpack -G DEB` in the build directory. Its dependencies are
# the shared libraries' packages, as dpkg-shlibdeps finds them (Qt's X11 platform plugin comes
# with libqt6gui6), and the font whose widths the layout keeps, Liberation Sans Narrow. Qt's
# own Russian texts (the boxes' context menus) come with its translations, recommended.
set(CPACK_PACKAGE_NAME operator-reliability)
set(CPACK_PACKAGE_VENDOR "Operator reliability developers")
set(CPACK_PACKAGE_CONTACT "Operator reliability developers <developers@operator-reliability.invalid>"
    CACHE STRING "The package's maintainer, as Debian writes one: Name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "probability of error-free control by a human operator")
set(CPACK_PACKAGE_DESCRIPTION
    "A one-window calculator of how reliably a human operator keeps a process\n"
    "under control. From the operator's qualification coefficient k, the time t1\n"
    "to make a control change and the reaction time t2 it plots the probability\n"
    "of error-free control U(t) against t / (t1 + t2), up to three curves for\n"
    "different k at a time. The interface is Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

set(CPACK_GENERATOR DEB)
include(CPack)
