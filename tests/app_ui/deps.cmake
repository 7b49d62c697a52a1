# The tests load the skins the build draws.
add_dependencies(${target} orvek_skins)
