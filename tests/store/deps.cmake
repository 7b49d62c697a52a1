# The history tests read the files the build delivers and run the history tool.
add_dependencies(${target} orvek_history orvek-mkhistory)
