# The tests load the skins and the history the build makes.
add_dependencies(${target} orvek_skins orvek_history)
# The message box tests tap its buttons.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
