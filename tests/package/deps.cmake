# The package test builds the Debian package of this build with CPack, so everything the
# package holds must be built first. It runs in the normal build only: a sanitizer build's
# programs are not what a package ships.
add_dependencies(${target} orvek-cli orvek-update-server orvek-mkhistory orvek_history orvek_skins orvek_icons
                 orvek_package_docs)
if(TARGET Orvek)
  add_dependencies(${target} Orvek)
endif()
set(orvek_sanitized 0)
foreach(option ORVEK_SANITIZE ORVEK_SANITIZE_THREAD ORVEK_SANITIZE_ADDRESS)
  if(${option})
    set(orvek_sanitized 1)
  endif()
endforeach()
target_compile_definitions(${target} PRIVATE
  ORVEK_CPACK="${CMAKE_CPACK_COMMAND}"
  ORVEK_CPACK_CONFIG="${CMAKE_BINARY_DIR}/CPackConfig.cmake"
  ORVEK_SANITIZED_BUILD=${orvek_sanitized})
# A ticket picture for the decoder's run from the package.
find_program(ORVEK_QRENCODE qrencode REQUIRED)
target_compile_definitions(${target} PRIVATE ORVEK_QRENCODE="${ORVEK_QRENCODE}")
