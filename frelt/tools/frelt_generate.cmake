# frelt_generate_context(<library>
#   CONFIG <file> CAPABILITIES <dir> ICON <png>
#   [EXTRA_ASSETS </key=file>...] [DEPENDS <file>...])
#
# Runs frelt-gen at build time and builds the generated context into a static
# library <library> (function app_generated::generate_context()).
function(frelt_generate_context library)
  cmake_parse_arguments(ARG "" "CONFIG;CAPABILITIES;ICON" "EXTRA_ASSETS;DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(outputs
    ${out}/generated.hpp ${out}/context.cpp ${out}/assets.cpp
    ${out}/authority.cpp ${out}/icon.cpp ${out}/scripts.cpp)
  set(extra_args)
  set(extra_files)
  foreach(extra IN LISTS ARG_EXTRA_ASSETS)
    list(APPEND extra_args --extra-asset ${extra})
    string(REGEX REPLACE "^[^=]*=" "" file "${extra}")
    list(APPEND extra_files ${file})
  endforeach()
  set(script_args)
  foreach(script IN LISTS FRELT_GLOBAL_API_SCRIPTS)
    list(APPEND script_args --global-script ${script})
  endforeach()
  file(GLOB capability_files CONFIGURE_DEPENDS ${ARG_CAPABILITIES}/*.json)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND frelt-gen context
      --config ${ARG_CONFIG}
      --capabilities ${ARG_CAPABILITIES}
      --icon ${ARG_ICON}
      ${script_args}
      ${extra_args}
      --out ${out}
    DEPENDS frelt-gen ${ARG_CONFIG} ${capability_files} ${ARG_ICON}
      ${FRELT_GLOBAL_API_SCRIPTS} ${extra_files} ${ARG_DEPENDS}
    COMMENT "Generating the application context of ${library}"
    VERBATIM)
  add_library(${library} STATIC ${out}/context.cpp ${out}/assets.cpp ${out}/authority.cpp
    ${out}/icon.cpp ${out}/scripts.cpp)
  # The generated sources share their headers (the shell's context and the
  # JSON library): one file parses them once instead of five times.
  if(NOT DEFINED FRELT_UNITY_BUILD OR FRELT_UNITY_BUILD)
    set_target_properties(${library} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  target_include_directories(${library} PUBLIC ${out})
  target_link_libraries(${library} PUBLIC frelt::shell)
endfunction()
