# Install rules and the Debian package (`cpack -G DEB` in the build folder).
#
# Installed layout (prefix /usr for the package):
#   bin/kazelo
#   share/kazelo/taghelp.htm                 the help page the "?" button opens
#   share/applications/kazelo.desktop        menu entry; its working folder is share/kazelo
#   share/icons/hicolor/<N>x<N>/apps/kazelo.png
#   share/gnome-shell/extensions/kazelo-bridge@kazelo/          the GNOME Shell extension for
#   share/gnome-shell/extensions/kazelo-bridge-legacy@kazelo/   GNOME 45+ and for 43/44
#                                                               (data/gnome-shell)
#   share/doc/kazelo/copyright               Kazelo's licence (GPL-3.0-or-later) and the others'
#   share/doc/kazelo/unicode-license.txt     Unicode's licence for the emoji table's data
include(GNUInstallDirs)

set(KAZELO_DATA_SOURCE ${PROJECT_SOURCE_DIR}/data)
set(KAZELO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kazelo)

# The app/ target may not exist (GUI off); everything else still installs.
if(TARGET kazelo)
    install(TARGETS kazelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${KAZELO_DATA_SOURCE}/taghelp.htm DESTINATION ${KAZELO_INSTALL_DATADIR})

install(FILES ${PROJECT_SOURCE_DIR}/docs/unicode-license.txt ${KAZELO_DATA_SOURCE}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazelo)

install(DIRECTORY ${KAZELO_DATA_SOURCE}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "kazelo.png")

# Kazelo opens "taghelp.htm" relative to its current folder, so the menu entry starts it in
# the folder that holds the page. KWin grants its window-management and fake-input protocols
# only to a program whose entry names them and whose Exec= is that program's full path, so
# Exec= names the installed program in full. The prefix is only known when installing (CPack
# installs under /usr whatever the build's CMAKE_INSTALL_PREFIX is), so the entry's Path= and
# Exec= lines are written by the install script itself.
set(KAZELO_DESKTOP_OUT ${CMAKE_CURRENT_BINARY_DIR}/kazelo-install/kazelo.desktop)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAZELO_DATA_SOURCE}/kazelo.desktop)
install(CODE "
    set(kazelo_datadir \"${KAZELO_INSTALL_DATADIR}\")
    if(NOT IS_ABSOLUTE \"\${kazelo_datadir}\")
        set(kazelo_datadir \"\${CMAKE_INSTALL_PREFIX}/\${kazelo_datadir}\")
    endif()
    set(kazelo_bindir \"${CMAKE_INSTALL_BINDIR}\")
    if(NOT IS_ABSOLUTE \"\${kazelo_bindir}\")
        set(kazelo_bindir \"\${CMAKE_INSTALL_PREFIX}/\${kazelo_bindir}\")
    endif()
    file(READ \"${KAZELO_DATA_SOURCE}/kazelo.desktop\" kazelo_entry)
    string(REGEX REPLACE \"\\nPath=[^\\n]*\" \"\\nPath=\${kazelo_datadir}\" kazelo_entry \"\${kazelo_entry}\")
    string(REGEX REPLACE \"\\nExec=[^\\n]*\" \"\\nExec=\${kazelo_bindir}/kazelo\" kazelo_entry \"\${kazelo_entry}\")
    file(WRITE \"${KAZELO_DESKTOP_OUT}\" \"\${kazelo_entry}\")
")
install(FILES ${KAZELO_DESKTOP_OUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Kazelo's GNOME Shell extension, as two extensions that GNOME tells apart by their
# "shell-version": kazelo-bridge@kazelo in the module format (GNOME 45 and later) and
# kazelo-bridge-legacy@kazelo in the script format (GNOME 43 and 44). Each GNOME loads the one
# that names its version and marks the other out of date. Both are installed as they are in
# the tree (the script copy of the bridge is written by scripts/gen_script_extension.py and
# checked in). A component of their own, so that a test can install just them; the package
# holds every component. Only a Kazelo with the GNOME backend uses them.
if(KAZELO_WITH_GNOME)
    foreach(uuid kazelo-bridge@kazelo kazelo-bridge-legacy@kazelo)
        install(DIRECTORY ${KAZELO_DATA_SOURCE}/gnome-shell/${uuid}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions
                COMPONENT gnome-shell-extensions)
    endforeach()
endif()

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kazelo)
set(CPACK_PACKAGE_VENDOR "Kazelo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "palette of i-mode pictograms, symbols and HTML tags")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kazelo is a narrow desktop palette for writing i-mode pages by hand in another program. "
    "Its buttons insert i-mode pictograms (as two Shift-JIS bytes or as numeric character "
    "references), Shift-JIS symbol characters and HTML tag snippets into the window you worked "
    "in last, by way of the clipboard and a synthetic Ctrl+V.")
# Whoever builds the package for others puts their own name here; by default the project's.
set(KAZELO_PACKAGE_MAINTAINER
    "Seed 22df76e8 maintainers <maintainers@users.noreply.c-seed-22df76e8.example>"
    CACHE STRING "The Debian package's Maintainer: name <address>")
set(CPACK_PACKAGE_CONTACT "${KAZELO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KAZELO_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies (Qt, xcb, the C++ runtime) are read from the program by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese captions need a Japanese font; the help page opens through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, xdg-utils")
include(CPack)
