# The winning-check pair reads the history the build lays out in its install folder.
target_compile_definitions(${target} PRIVATE ORVEK_BUILD_INSTALL="${CMAKE_BINARY_DIR}/Orvek")
set(ORVEK_BENCH_OWN_MAIN ON)
