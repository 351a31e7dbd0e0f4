# frelt_windows_executable(<target>)
#
# The header settings of a shell executable for Windows: a windowed program
# without a console (subsystem 6.0), 1 MiB reserved / 4 KiB committed for the
# main thread's stack and for the heap, ASLR with high entropy, NX and
# terminal-server awareness, and a symbol file <target>.pdb beside it, named
# (without its folder) in the CodeView record of the debug directory.
# The two merges give the section order code, read-only data, writable data,
# exception data, the package marker, resources, relocations: lld would
# otherwise give the build id and the thread-local data sections of their own.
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
    LINKER:-Xlink=-pdbaltpath:%_PDB%
    LINKER:-Xlink=-merge:.buildid=.rdata
    LINKER:-Xlink=-merge:.tls=.data)
endfunction()
