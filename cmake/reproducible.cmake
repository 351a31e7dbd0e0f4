# The same sources give the same files wherever and whenever they are built.
#
# SOURCE_DATE_EPOCH, the one date the outputs carry (installer and package
# times), is the environment's when set, else the last commit's: a source
# archive made by git archive has it written into cmake/source-date-epoch
# (export-subst), a clone asks git. A tree with neither gets 0.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/source-date-epoch SOURCE_DATE_EPOCH LIMIT_COUNT 1)
  if(NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    find_package(Git QUIET)
    set(SOURCE_DATE_EPOCH "")
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    endif()
  endif()
endif()
if(NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(STATUS "No commit date for SOURCE_DATE_EPOCH (neither git nor a source archive): 0")
  set(SOURCE_DATE_EPOCH 0)
endif()
# For the steps that depend on the date: a file that changes only with it.
set(SOURCE_DATE_EPOCH_FILE ${CMAKE_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${SOURCE_DATE_EPOCH_FILE} CONTENT "${SOURCE_DATE_EPOCH}\n")

# The source folder's name stays out of what is compiled (__FILE__, debug
# information): paths below it are written relative to it.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=./>")
