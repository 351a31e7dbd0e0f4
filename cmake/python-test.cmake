# frelt_python_test(<name> <script> PYTHON <interpreter> LABEL <label>
#   [TIMEOUT <seconds>] [ARGS <arg>...] [ENVIRONMENT <VAR=value>...])
# A test script from the calling folder; exit status 77 means skipped. The
# harness modules stay out of the source tree's byte-code caches.
function(frelt_python_test name script)
  cmake_parse_arguments(ARG "" "PYTHON;LABEL;TIMEOUT" "ARGS;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${ARG_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;${ARG_ENVIRONMENT}")
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
