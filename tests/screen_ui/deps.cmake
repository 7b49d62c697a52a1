# The tests open screens on the shipped history and skins.
add_dependencies(${target} orvek_history orvek_skins)
