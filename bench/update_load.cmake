# The load benchmark runs orvek-update-server and nginx as child processes and checks every
# answer against the server's page logic; its main prints the ratio.
target_link_libraries(${target} PRIVATE orvek_update_server orvek_update_harness)
target_compile_definitions(${target} PRIVATE ORVEK_TOOLS_DIR="${ORVEK_TOOLS_DIR}")
add_dependencies(${target} orvek-update-server)
set(ORVEK_BENCH_OWN_MAIN ON)
