add_dependencies(${target} orvek-cli)
