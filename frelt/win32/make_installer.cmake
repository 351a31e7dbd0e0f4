# cmake -DTEMPLATE= -DPRODUCT= -DICON= -DEXECUTABLE= -DWIXL= -DMSIBUILD= -DMSIINFO=
#       -DFAKETIME= -DSOURCE_DATE_EPOCH= -DOUTPUT= [-DLOADER=] -P make_installer.cmake
#
# Fills the installer template from the product file and runs wixl. The
# package codes are name-based UUIDs of the identifier (and version), so the
# same build gives the same package and an upgrade keeps its upgrade code.
# The same sources give the same package byte for byte: its dates are
# SOURCE_DATE_EPOCH and its revision (the package code, which wixl draws at
# random) is a name-based UUID of what it holds.
file(READ ${PRODUCT} product)
string(JSON msi_name GET "${product}" name)
string(JSON msi_version GET "${product}" version)
string(JSON msi_maker GET "${product}" maker)
string(JSON identifier GET "${product}" identifier)
set(namespace 6ba7b811-9dad-11d1-80b4-00c04fd430c8)  # the URL namespace of RFC 4122
foreach(part upgrade_code product_code executable_guid shortcut_guid loader_guid)
  set(name "${identifier}/${part}")
  if(part STREQUAL product_code)
    set(name "${name}/${msi_version}")
  endif()
  string(UUID msi_${part} NAMESPACE ${namespace} NAME "${name}" TYPE SHA1 UPPER)
endforeach()
# wixl takes the files by names relative to where it runs: one folder holds
# the source, the icon and the executable.
get_filename_component(out_dir ${OUTPUT} DIRECTORY)
set(stage ${out_dir}/${msi_name}-msi)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${ICON} ${EXECUTABLE} DESTINATION ${stage})
get_filename_component(msi_icon ${ICON} NAME)
get_filename_component(msi_executable ${EXECUTABLE} NAME)
# The web view runtime's loader goes beside the executable when the build was
# given one; without it the package holds the executable alone.
set(msi_loader_component "")
set(msi_loader_feature "")
if(LOADER)
  file(COPY_FILE ${LOADER} ${stage}/WebView2Loader.dll)
  set(msi_loader_component "<Component Id=\"WebViewLoader\" Guid=\"${msi_loader_guid}\" Win64=\"yes\">
            <File Id=\"WebViewLoader\" Name=\"WebView2Loader.dll\" Source=\"WebView2Loader.dll\" KeyPath=\"yes\"/>
          </Component>")
  set(msi_loader_feature "<ComponentRef Id=\"WebViewLoader\"/>")
endif()
configure_file(${TEMPLATE} ${stage}/${msi_name}.wxs @ONLY)

# The cabinet takes the files' times, the summary the clock's (wixl has no
# option for it, so the clock is held at the date while it runs), in UTC.
file(GLOB staged ${stage}/*)
execute_process(COMMAND touch -d @${SOURCE_DATE_EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S" UTC)
set(ENV{TZ} UTC)
set(ENV{NO_FAKE_STAT} 1)
execute_process(COMMAND ${FAKETIME} -f "${date}" ${WIXL} --arch x64 -o ${OUTPUT} ${msi_name}.wxs
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl could not build ${OUTPUT}")
endif()

set(contents "")
foreach(file IN LISTS staged)
  file(SHA256 ${file} digest)
  string(APPEND contents "/${digest}")
endforeach()
string(UUID revision NAMESPACE ${namespace} NAME "${identifier}/package${contents}" TYPE SHA1 UPPER)
# msibuild sets the revision together with the subject, the author and the
# template: those stay as wixl wrote them.
execute_process(COMMAND ${MSIINFO} suminfo ${OUTPUT} OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
foreach(field Subject Author Template)
  string(REGEX MATCH "${field}: ([^\n]*)" line "${summary}")
  set(${field} "${CMAKE_MATCH_1}")
endforeach()
execute_process(COMMAND ${MSIBUILD} ${OUTPUT} -s "${Subject}" "${Author}" "${Template}" "{${revision}}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not set the revision of ${OUTPUT}")
endif()
