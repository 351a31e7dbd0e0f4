# frelt_add_app(TARGET <name>
#   CONFIG <conf.json> CAPABILITIES <dir> PAGE <dir> ICONS <dir>
#   [SOURCES <file>...] [LIBRARIES <target>...] [EXTRA_ASSETS </key=file>...]
#   [BACKEND gtk|headless|win32] [DEB] [MSI_TEMPLATE <wxs.in>])
#
# An application on frelt, as its configuration describes it: the generated
# context (the page packed from PAGE, the capabilities resolved, the icon
# ICONS/icon.png) as the static library <name>_context, and, given SOURCES,
# the executable <name> on one backend (GTK on Linux and Win32 on Windows
# unless BACKEND says otherwise), with a Windows executable's resources and
# identity. DEB adds the rules of a Debian package made from the
# configuration (`cpack -G DEB` in the build folder); MSI_TEMPLATE, on
# Windows, the installer package <name>-<version>.msi in the build folder from
# that WiX source, filled in from the configuration (the target package-msi;
# the executable's property FRELT_MSI names the file). Without
# the backend's library (a build without GTK) only the context is made.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/frelt_generate.cmake OPTIONAL RESULT_VARIABLE frelt_generate_found)
if(NOT frelt_generate_found)
  include(${CMAKE_CURRENT_LIST_DIR}/../frelt/tools/frelt_generate.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/frelt_deb.cmake)

function(frelt_add_app)
  cmake_parse_arguments(ARG "DEB" "TARGET;CONFIG;CAPABILITIES;PAGE;ICONS;BACKEND;MSI_TEMPLATE"
    "SOURCES;LIBRARIES;EXTRA_ASSETS" ${ARGN})
  foreach(required TARGET CONFIG CAPABILITIES PAGE ICONS)
    if(NOT ARG_${required})
      message(FATAL_ERROR "frelt_add_app: ${required} is required")
    endif()
  endforeach()
  foreach(path CONFIG CAPABILITIES PAGE ICONS MSI_TEMPLATE)
    if(ARG_${path})
      cmake_path(ABSOLUTE_PATH ARG_${path} BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
  endforeach()
  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${ARG_PAGE}/*)
  frelt_generate_context(${ARG_TARGET}_context
    CONFIG ${ARG_CONFIG}
    CAPABILITIES ${ARG_CAPABILITIES}
    ICON ${ARG_ICONS}/icon.png
    EXTRA_ASSETS ${ARG_EXTRA_ASSETS}
    DEPENDS ${page_files})
  if(NOT ARG_SOURCES)
    return()
  endif()

  if(NOT ARG_BACKEND)
    if(WIN32)
      set(ARG_BACKEND win32)
    else()
      set(ARG_BACKEND gtk)
    endif()
  endif()
  if(NOT TARGET frelt::${ARG_BACKEND})
    return()
  endif()
  add_executable(${ARG_TARGET} ${ARG_SOURCES})
  target_link_libraries(${ARG_TARGET} PRIVATE ${ARG_LIBRARIES} ${ARG_TARGET}_context
    frelt::${ARG_BACKEND})
  if(WIN32)
    frelt_windows_executable(${ARG_TARGET})
    frelt_windows_resources(${ARG_TARGET} CONFIG ${ARG_CONFIG} ICON ${ARG_ICONS}/icon.png)
    if(ARG_MSI_TEMPLATE)
      file(READ ${ARG_CONFIG} config)
      string(JSON version GET "${config}" version)
      set(msi ${CMAKE_BINARY_DIR}/${ARG_TARGET}-${version}.msi)
      frelt_windows_installer(${ARG_TARGET} TEMPLATE ${ARG_MSI_TEMPLATE} OUTPUT ${msi})
      add_custom_target(package-msi DEPENDS ${msi})
      set_target_properties(${ARG_TARGET} PROPERTIES FRELT_MSI ${msi})
    endif()
  elseif(ARG_DEB)
    frelt_deb(${ARG_TARGET} CONFIG ${ARG_CONFIG} ICONS ${ARG_ICONS})
  endif()
endfunction()
