# The block-cipher tests use the library's own AES wrapper directly.
target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/KRCBL/src")
target_link_libraries(${target} PRIVATE OpenSSL::Crypto ${CMAKE_DL_LIBS})
# FailRename.cpp stands in for the C library's rename(); the libraries must bind to it.
target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=rename")
# The crypt command test runs a copy of orvek-cli.
add_dependencies(${target} orvek-cli)
