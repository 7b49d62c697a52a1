# The history tests read the files the build delivers, run the history tool and the CLI.
add_dependencies(${target} orvek_history orvek-mkhistory orvek-cli)
