# frelt_windows_executable(<target>)
#
# The header settings of a shell executable for Windows: a windowed program
# without a console (subsystem 6.0), 1 MiB reserved / 4 KiB committed for the
# main thread's stack and for the heap, ASLR with high entropy, NX and
# terminal-server awareness, and a symbol file <target>.pdb beside it, named
# (without its folder) in the CodeView record of the debug directory. The
# record's GUID and the timestamps are made from the executable's own bytes
# (frelt-gen windows-identity), so a build does not depend on its folder or time.
# The linker's map <target>.map beside it says what takes the room
# (bench/win/size_bench.py). The two merges give the section order code,
# read-only data, writable data, exception data, the package marker, resources,
# relocations: lld would otherwise give the build id and the thread-local data
# sections of their own. Identical functions and constants are folded into one
# (--icf=all): nothing in the shell or its libraries tells functions apart by
# their addresses.
set(FRELT_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(frelt_windows_executable target)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${target} PRIVATE
    -mwindows
    LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,0
    "SHELL:-Xlinker --stack -Xlinker 1048576,4096"
    "SHELL:-Xlinker --heap -Xlinker 1048576,4096"
    LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va LINKER:--tsaware
    LINKER:--pdb=$<TARGET_FILE_DIR:${target}>/${name}.pdb
    LINKER:--Map=$<TARGET_FILE_DIR:${target}>/${name}.map
    LINKER:--icf=all
    LINKER:-Xlink=-pdbaltpath:%_PDB%
    LINKER:-Xlink=-merge:.buildid=.rdata
    LINKER:-Xlink=-merge:.tls=.data)
  # MinGW-w64's own libraries carry DWARF, which lld keeps as sections after the
  # relocations; our symbols are in the PDB, so they go.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMAND frelt-gen windows-identity --exe $<TARGET_FILE:${target}>
      --pdb $<TARGET_FILE_DIR:${target}>/${name}.pdb
    VERBATIM)
endfunction()

# frelt_windows_resources(<target> CONFIG <file> ICON <png>)
#
# Generates the executable's resources from the configuration and the icon
# (frelt-gen windows-resources, into the build tree) and compiles them into
# <target>: the icon group, the version block and the manifest.
function(frelt_windows_resources target)
  cmake_parse_arguments(ARG "" "CONFIG;ICON" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  add_custom_command(
    OUTPUT ${out}/resources.rc ${out}/app.manifest ${out}/app.ico ${out}/product.json
    COMMAND frelt-gen windows-resources --config ${ARG_CONFIG} --icon ${ARG_ICON} --out ${out}
    DEPENDS frelt-gen ${ARG_CONFIG} ${ARG_ICON}
    COMMENT "Generating the Windows resources of ${target}"
    VERBATIM)
  set_source_files_properties(${out}/resources.rc PROPERTIES
    OBJECT_DEPENDS "${out}/app.manifest;${out}/app.ico")
  target_sources(${target} PRIVATE ${out}/resources.rc)
  # For the installer: the icon file and the product's name, version and maker.
  set_target_properties(${target} PROPERTIES FRELT_RESOURCES_DIR ${out})
endfunction()

# frelt_windows_installer(<target> TEMPLATE <wxs.in> OUTPUT <msi>)
#
# A Windows Installer package of <target> made with msitools' wixl. The
# template's @msi_...@ fields are filled at build time from the product file of
# frelt_windows_resources, so name, version and maker have one source.
function(frelt_windows_installer target)
  cmake_parse_arguments(ARG "" "TEMPLATE;OUTPUT" "" ${ARGN})
  get_target_property(resources ${target} FRELT_RESOURCES_DIR)
  find_program(FRELT_WIXL wixl REQUIRED)
  find_program(FRELT_MSIBUILD msibuild REQUIRED)
  find_program(FRELT_MSIINFO msiinfo REQUIRED)
  find_program(FRELT_FAKETIME faketime REQUIRED)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${ARG_TEMPLATE} -DPRODUCT=${resources}/product.json
      -DICON=${resources}/app.ico -DEXECUTABLE=$<TARGET_FILE:${target}> -DWIXL=${FRELT_WIXL}
      -DMSIBUILD=${FRELT_MSIBUILD} -DMSIINFO=${FRELT_MSIINFO} -DFAKETIME=${FRELT_FAKETIME}
      -DSOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH} -DLOADER=${FRELT_WEBVIEW2_LOADER}
      -DOUTPUT=${ARG_OUTPUT} -P ${FRELT_WIN32_DIR}/make_installer.cmake
    DEPENDS ${target} ${ARG_TEMPLATE} ${resources}/product.json ${resources}/app.ico
      ${FRELT_WIN32_DIR}/make_installer.cmake ${FRELT_WEBVIEW2_LOADER} ${SOURCE_DATE_EPOCH_FILE}
    COMMENT "Packing ${target} into ${ARG_OUTPUT}"
    VERBATIM)
endfunction()
