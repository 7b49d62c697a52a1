# The tests read the shipped history, load the skins for the sheet and run orvek-cli.
add_dependencies(${target} orvek_history orvek_skins orvek-cli)
