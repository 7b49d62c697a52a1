# The catch-up tests run the update server in-process, with its answer delay.
target_link_libraries(${target} PRIVATE orvek_update_server)
add_dependencies(${target} orvek_history)
