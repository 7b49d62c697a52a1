# The command-line tests run a copy of orvek-cli.
add_dependencies(${target} orvek-cli)
