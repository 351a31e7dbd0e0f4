# 64-bit Windows with clang + lld and Debian's MinGW-w64 headers and libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FRELT_WINDOWS_TRIPLE x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-windres-14 llvm-windres REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib REQUIRED)
find_program(CMAKE_STRIP NAMES llvm-strip-14 llvm-strip)
set(CMAKE_C_COMPILER_TARGET ${FRELT_WINDOWS_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${FRELT_WINDOWS_TRIPLE})

# clang-14 does not recognise Debian's GCC folder name ("12-posix") as a
# version, so it would find neither libstdc++ nor the start files. A sysroot of
# two links gives it the layout it expects. The posix flavour is the one whose
# libstdc++ has std::thread.
set(mingw_root /usr/${FRELT_WINDOWS_TRIPLE})
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${FRELT_WINDOWS_TRIPLE}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_dirs 0 gcc_dir)
if(NOT EXISTS ${mingw_root}/include/windows.h OR NOT gcc_dir)
  message(FATAL_ERROR "MinGW-w64 (posix threads) is missing: run tools/setup.sh")
endif()
get_filename_component(gcc_folder ${gcc_dir} NAME)
string(REGEX REPLACE "-posix$" "" gcc_version ${gcc_folder})
# Stable across try_compile projects: one per toolchain, outside any build tree.
set(sysroot /tmp/frelt-mingw-sysroot-${gcc_folder})
if(NOT EXISTS ${sysroot}/lib/gcc/${FRELT_WINDOWS_TRIPLE}/${gcc_version})
  file(MAKE_DIRECTORY ${sysroot}/lib/gcc/${FRELT_WINDOWS_TRIPLE})
  # RESULT: another build configuring at the same moment may have made them.
  file(CREATE_LINK ${mingw_root} ${sysroot}/${FRELT_WINDOWS_TRIPLE} RESULT made SYMBOLIC)
  file(CREATE_LINK ${gcc_dir} ${sysroot}/lib/gcc/${FRELT_WINDOWS_TRIPLE}/${gcc_version}
    RESULT made SYMBOLIC)
endif()
set(CMAKE_SYSROOT ${sysroot})

# One self-contained executable: the C++ runtime and the thread library are
# linked in, so nothing has to be shipped beside it. The posix libstdc++ needs
# winpthread in every program (lld finds archives wherever they are named).
# -Wno-unused-command-line-argument: compile-only flags (-gcodeview) reach the link step too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -lwinpthread -Wno-unused-command-line-argument")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -static")
# Generated scripts need no C preprocessor (llvm-windres would look for one).
set(CMAKE_RC_FLAGS_INIT "--no-preprocess")

set(CMAKE_FIND_ROOT_PATH ${mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
