# The screen opens on the shipped history.
add_dependencies(${target} orvek_history)
