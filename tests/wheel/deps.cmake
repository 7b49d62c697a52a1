# The screens load the skins and the history the build makes; the command-line tests run a
# copy of orvek-cli.
add_dependencies(${target} orvek_skins orvek_history orvek-cli)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
