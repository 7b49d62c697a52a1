# The tests start the program on the skins and the history the build makes.
add_dependencies(${target} orvek_skins orvek_history)
