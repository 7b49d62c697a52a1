# Runs the gallery tool the build makes, on the install folder the build lays out.
add_dependencies(${target} orvek-gallery orvek_history orvek_skins)
