# The libraries the core links, for the Windows build, under the target names
# the Linux build gets from its find_package calls. Debian ships zlib for
# MinGW-w64; brotli's decoder and libpng are compiled from Debian's source
# packages (tools/windows-sources.sh puts them in deps/debian/). The two
# header-only libraries come from the Linux packages: their headers carry no
# platform code of their own.
include(${CMAKE_CURRENT_LIST_DIR}/debian-sources.cmake)
frelt_debian_source(brotli_dir brotli REQUIRED)
file(GLOB brotli_dec_sources ${brotli_dir}/c/common/*.c ${brotli_dir}/c/dec/*.c)
add_library(brotli_dec STATIC ${brotli_dec_sources})
target_include_directories(brotli_dec SYSTEM PUBLIC ${brotli_dir}/c/include)
# Third-party code: its own warnings are not ours to fix.
target_compile_options(brotli_dec PRIVATE -w)
add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BROTLI INTERFACE brotli_dec)

# zlib's static library: its import library would make the executable need a
# zlib1.dll that Windows does not have and nothing ships.
find_library(FRELT_ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(FRELT_ZLIB_INCLUDE zlib.h REQUIRED)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${FRELT_ZLIB_STATIC}
  INTERFACE_INCLUDE_DIRECTORIES ${FRELT_ZLIB_INCLUDE})
frelt_debian_source(png_dir libpng1.6 REQUIRED)
frelt_libpng_library(png_static ${png_dir})
add_library(PNG::PNG INTERFACE IMPORTED)
target_link_libraries(PNG::PNG INTERFACE png_static)

# Header-only: a folder holding just these headers, so no other Linux header
# can reach the Windows build.
set(header_only ${CMAKE_BINARY_DIR}/deps/include)
file(MAKE_DIRECTORY ${header_only})
foreach(entry nlohmann xxhash.h)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: run tools/setup.sh")
  endif()
  if(NOT EXISTS ${header_only}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${header_only}/${entry} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${header_only})
add_library(PkgConfig::XXHASH INTERFACE IMPORTED)
target_include_directories(PkgConfig::XXHASH SYSTEM INTERFACE ${header_only})
# The hash functions are compiled into each user instead of a library.
target_compile_definitions(PkgConfig::XXHASH INTERFACE XXH_INLINE_ALL)

add_library(Threads::Threads INTERFACE IMPORTED)
target_link_libraries(Threads::Threads INTERFACE winpthread)

# The build-time tools run on the build machine: they come from its Linux
# build (make windows builds them first).
set(FRELT_HOST_TOOLS "${PROJECT_SOURCE_DIR}/build/tools" CACHE PATH
  "Folder of the build machine's frelt-gen and frelt-embed")
foreach(tool frelt-gen frelt-embed)
  if(NOT EXISTS ${FRELT_HOST_TOOLS}/${tool})
    message(FATAL_ERROR "${FRELT_HOST_TOOLS}/${tool} is missing: build with `make windows`")
  endif()
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${FRELT_HOST_TOOLS}/${tool})
endforeach()
