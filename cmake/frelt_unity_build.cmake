# frelt_unity_build(<target>...)
#
# Compiles a target's C++ sources several to a file (CMake's unity build):
# the headers they share are parsed once per batch instead of once per source,
# which halves the CPU of a whole build. Set on the shell's and the
# application's own targets where they are defined, so a project that takes
# frelt from its source tree, and the installed package's libraries, are built
# the same way. Sources in one batch share one translation unit: names at
# namespace scope (anonymous namespaces too) must differ between them.
# `make tidy` still checks every source on its own (tools/unity_compile_db.py).
option(FRELT_UNITY_BUILD "Compile the shell's own targets several sources to a file" ON)
set(FRELT_UNITY_BATCH_SIZE 8 CACHE STRING
  "Sources per file of a unity build (0: all of a target's in one)")

function(frelt_unity_build)
  if(FRELT_UNITY_BUILD)
    set_target_properties(${ARGN} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FRELT_UNITY_BATCH_SIZE})
  endif()
endfunction()
