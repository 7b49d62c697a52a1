# The screens load the skins and the history the build makes, and are tapped through QTest.
add_dependencies(${target} orvek_skins orvek_history)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
