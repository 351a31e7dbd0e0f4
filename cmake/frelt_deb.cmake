# frelt_deb(<target> CONFIG <conf.json> ICONS <dir>)
#
# Install rules and a Debian package for one application, from its own
# configuration: the package is named after the target, with the
# configuration's version, authors and description; the program goes to
# bin/, a desktop entry titled with the product name, and the icons of ICONS
# (icon.png as 256x256, 32x32.png and 128x128.png where there) into the hicolor
# theme. One application per build folder: CPack packs what the folder installs.
include_guard(GLOBAL)

function(frelt_deb target)
  cmake_parse_arguments(ARG "" "CONFIG;ICONS" "" ${ARGN})
  file(READ ${ARG_CONFIG} config)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_CONFIG})
  string(JSON product GET "${config}" productName)
  string(JSON version GET "${config}" version)
  string(JSON identifier GET "${config}" identifier)
  string(JSON authors ERROR_VARIABLE none GET "${config}" package authors)
  string(JSON description ERROR_VARIABLE none GET "${config}" package description)
  if(NOT authors)
    set(authors ${product})
  endif()
  if(NOT description)
    set(description ${product})
  endif()

  include(GNUInstallDirs)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(entry ${CMAKE_CURRENT_BINARY_DIR}/${identifier}.desktop)
  file(CONFIGURE OUTPUT ${entry} CONTENT "[Desktop Entry]
Type=Application
Name=${product}
Comment=${description}
Exec=${target}
Icon=${target}
Categories=Utility;
" @ONLY)
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${ARG_ICONS}/icon.png DESTINATION ${hicolor}/256x256/apps RENAME ${target}.png)
  foreach(size 32x32 128x128)
    if(EXISTS ${ARG_ICONS}/${size}.png)
      install(FILES ${ARG_ICONS}/${size}.png DESTINATION ${hicolor}/${size}/apps
        RENAME ${target}.png)
    endif()
  endforeach()

  set(CPACK_PACKAGE_NAME ${target})
  set(CPACK_PACKAGE_VERSION ${version})
  set(CPACK_PACKAGE_CONTACT ${authors})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${description})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_GENERATOR DEB)
  include(CPack)
endfunction()
