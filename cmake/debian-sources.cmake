# Libraries compiled from Debian's source packages, which tools/setup.sh
# unpacks into deps/debian/ (tools/windows-sources.sh).

# frelt_debian_source(<out> <package> [REQUIRED]): the newest unpacked source
# folder of <package>, or empty when there is none (REQUIRED: a fatal error).
function(frelt_debian_source out package)
  cmake_parse_arguments(ARG "REQUIRED" "" "" ${ARGN})
  set(pattern ${PROJECT_SOURCE_DIR}/deps/debian/${package}-[0-9]*)
  file(GLOB dirs LIST_DIRECTORIES true ${pattern})
  set(dir "")
  if(dirs)
    list(SORT dirs COMPARE NATURAL ORDER DESCENDING)
    list(GET dirs 0 dir)
  elseif(ARG_REQUIRED)
    message(FATAL_ERROR "${pattern} is missing: run tools/setup.sh")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# frelt_libpng_library(<target> <source folder> [<compile option>...]): libpng
# as a static library with the source's stock configuration, linking zlib.
# Third-party code: its own warnings are not ours to fix.
function(frelt_libpng_library target dir)
  set(config ${CMAKE_CURRENT_BINARY_DIR}/${target}_config)
  configure_file(${dir}/scripts/pnglibconf.h.prebuilt ${config}/pnglibconf.h COPYONLY)
  set(sources)
  foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
      pngtrans pngwio pngwrite pngwtran pngwutil)
    list(APPEND sources ${dir}/${name}.c)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} SYSTEM PUBLIC ${dir} ${config})
  target_compile_options(${target} PRIVATE -w ${ARGN})
  target_link_libraries(${target} PUBLIC ZLIB::ZLIB)
endfunction()
