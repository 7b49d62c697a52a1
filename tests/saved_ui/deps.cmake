# The screens draw balls from the skins; the main-screen test loads the history.
add_dependencies(${target} orvek_skins orvek_history)
# support/FailOpen.cpp finds the C library's fopen behind its own.
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
