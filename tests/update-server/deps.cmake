# The serving tests run the update server's page logic, the tool itself, nginx on the
# exported tree, and orvek-cli updates against both.
target_link_libraries(${target} PRIVATE orvek_update_server orvek_update_harness)
add_dependencies(${target} orvek-cli orvek-update-server orvek_history)
