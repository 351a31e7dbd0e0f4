# frelt as a CMake package: the names an application links (frelt::shell and
# one backend, frelt::gtk, frelt::headless or frelt::win32), the same from the
# source tree and from an installed prefix, and the rules of the `frelt`
# install component:
#   cmake --install build --component frelt --prefix PREFIX
# puts the core's libraries and headers, the backends' objects, frelt-gen,
# the shell's global-API scripts and the package configuration under PREFIX.
# The component is left out of a plain install, so an application's own
# package (its .deb) holds none of it.
foreach(part core scripts shell headless gtk win32)
  if(TARGET frelt_${part})
    add_library(frelt::${part} ALIAS frelt_${part})
    set_target_properties(frelt_${part} PROPERTIES EXPORT_NAME ${part})
  endif()
endforeach()

# The shell's headers are C++20, for whoever includes them.
target_compile_features(frelt_core PUBLIC cxx_std_20)

if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(frelt_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/frelt)
set(frelt_data_dir ${CMAKE_INSTALL_DATADIR}/frelt)

set(frelt_libraries frelt_core frelt_scripts frelt_shell frelt_headless)
if(TARGET frelt_gtk)
  list(APPEND frelt_libraries frelt_gtk)
endif()
install(TARGETS ${frelt_libraries} EXPORT frelt-targets COMPONENT frelt EXCLUDE_FROM_ALL
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/frelt/objects
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT frelt-targets NAMESPACE frelt:: DESTINATION ${frelt_cmake_dir}
  COMPONENT frelt EXCLUDE_FROM_ALL)
install(TARGETS frelt-gen RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/frelt
  COMPONENT frelt EXCLUDE_FROM_ALL)

# The portable core's headers; the backends' stay private to them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/frelt/core/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/frelt/core
  COMPONENT frelt EXCLUDE_FROM_ALL
  FILES_MATCHING PATTERN "*.hpp" PATTERN "windows" EXCLUDE)
install(FILES ${FRELT_GLOBAL_API_SCRIPTS} DESTINATION ${frelt_data_dir}/js
  COMPONENT frelt EXCLUDE_FROM_ALL)
install(FILES
    ${PROJECT_SOURCE_DIR}/frelt/tools/frelt_generate.cmake
    ${PROJECT_SOURCE_DIR}/cmake/frelt_add_app.cmake
    ${PROJECT_SOURCE_DIR}/cmake/frelt_deb.cmake
  DESTINATION ${frelt_cmake_dir} COMPONENT frelt EXCLUDE_FROM_ALL)

set(frelt_script_names)
foreach(script IN LISTS FRELT_GLOBAL_API_SCRIPTS)
  cmake_path(GET script FILENAME name)
  list(APPEND frelt_script_names ${name})
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/freltConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/freltConfig.cmake
  INSTALL_DESTINATION ${frelt_cmake_dir}
  PATH_VARS CMAKE_INSTALL_LIBEXECDIR frelt_data_dir)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/freltConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/freltConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/freltConfigVersion.cmake
  DESTINATION ${frelt_cmake_dir} COMPONENT frelt EXCLUDE_FROM_ALL)
