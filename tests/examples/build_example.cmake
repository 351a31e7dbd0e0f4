# Builds an example application the way its developer would, against frelt
# installed into a prefix of the build tree (never against the source tree),
# and packs its Debian package.
#   cmake -DBUILD=<frelt build> -DPREFIX=<dir> -DSOURCE=<example> -DOUT=<dir> -P build_example.cmake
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
