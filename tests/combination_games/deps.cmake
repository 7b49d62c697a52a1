# The command tests run the built orvek-cli over the shipped history.
add_dependencies(${target} orvek-cli orvek_history)
