# The tests read the shipped history (with its stores), load the skins and run orvek-cli;
# the update screens run against our update server, in-process.
add_dependencies(${target} orvek_history orvek_skins orvek-cli orvek-mkhistory)
target_link_libraries(${target} PRIVATE orvek_update_server)
