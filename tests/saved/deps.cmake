# The command tests run orvek-cli from a test install folder.
add_dependencies(${target} orvek-cli)
# FailOpen.cpp finds the C library's fopen behind its own.
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
