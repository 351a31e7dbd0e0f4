# Flags for the code only tests run (the unit tests, the e2e tests' stand-ins),
# for the targets the including directory defines after it and those of the
# directories it adds after it. What they test keeps the build's flags: the
# shell's libraries, vorle and the generator are the ones shipped, and the
# benchmarks and the programs they measure stay optimised.
#
# Test code is not optimised: most of its compile time went to optimising
# what GoogleTest and the JSON library instantiate in each test, and
# unoptimised it is also easier to step through. The debug information stays
# the build type's. The linker keeps the first copy of an inline function, the
# test's: the JSON parser the libraries call in a test is the unoptimised one,
# so the tests of the 64 MiB message bound take a second or two longer.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-O0>)

# About 45 test executables each link the static core: lld links them in less
# than half the time the default linker takes. Where it is missing, the
# default linker is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld FRELT_TESTS_LINK_WITH_LLD)
if(FRELT_TESTS_LINK_WITH_LLD)
  add_link_options(-fuse-ld=lld)
endif()
