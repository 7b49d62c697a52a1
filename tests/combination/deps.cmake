# The job tests compare with orvek-cli; the progress pop-up tests load the skins and history.
add_dependencies(${target} orvek-cli orvek_skins orvek_history)
# The screen tests tap the board and the lists.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
