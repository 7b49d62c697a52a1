# The update tests run the update server in-process from the same code as the tool.
target_link_libraries(${target} PRIVATE orvek_update_server)
add_dependencies(${target} orvek-cli orvek-update-server orvek_history)
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(${target} PRIVATE Qt6::DBus)
