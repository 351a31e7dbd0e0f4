# Builds an example application the way its developer would: against frelt
# installed into a prefix of the build tree (never against the source tree)
# and packs its Debian package, or, with FROM_SOURCE, with frelt fetched from
# its source tree into a project of the example's own.
#   cmake -DBUILD=<frelt build> -DPREFIX=<dir> -DSOURCE=<example> -DOUT=<dir> -P build_example.cmake
#   cmake -DFROM_SOURCE=<project> -DFRELT_SOURCE=<tree> -DOUT=<dir> -P build_example.cmake
if(FROM_SOURCE)
  # Only whether the fetched tree builds the application is shown here: no
  # build type, so neither the optimiser nor debug information (a quarter of
  # the build's time) is spent on it.
  file(REMOVE_RECURSE ${OUT})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${FROM_SOURCE} -B ${OUT} -G Ninja
    -DCMAKE_BUILD_TYPE= -DFRELT_SOURCE=${FRELT_SOURCE}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT} --target tally
    COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()
foreach(var BUILD PREFIX SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX} ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component frelt --prefix ${PREFIX}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${OUT} -G Ninja
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH=${PREFIX}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB WORKING_DIRECTORY ${OUT}
  COMMAND_ERROR_IS_FATAL ANY)
