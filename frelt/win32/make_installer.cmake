# cmake -DTEMPLATE= -DPRODUCT= -DICON= -DEXECUTABLE= -DWIXL= -DOUTPUT= [-DLOADER=]
#       -P make_installer.cmake
#
# Fills the installer template from the product file and runs wixl. The
# package codes are name-based UUIDs of the identifier (and version), so the
# same build gives the same package and an upgrade keeps its upgrade code.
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
execute_process(COMMAND ${WIXL} --arch x64 -o ${OUTPUT} ${msi_name}.wxs
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl could not build ${OUTPUT}")
endif()
