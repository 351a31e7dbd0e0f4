# frelt_embed_script(<sources-var> <NAMESPACE::NAME> <file>...)
#
# Embeds the files, joined in the order given, as the C++ function
# NAMESPACE::NAME returning them as constant text; appends the generated
# source to <sources-var>. Relative files are read from the current source
# folder.
function(frelt_embed_script sources function)
  string(REPLACE "::" "_" name "${function}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${name}.cpp)
  set(files)
  set(args)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${file})
    list(APPEND args --in ${file})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND frelt-embed --function ${function} ${args} --out ${out}
    DEPENDS frelt-embed ${files}
    COMMENT "Embedding ${function}"
    VERBATIM)
  set(${sources} ${${sources}} ${out} PARENT_SCOPE)
endfunction()
