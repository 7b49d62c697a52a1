# The refusal tests run the three front ends.
add_dependencies(${target} orvek-cli Orvek orvek-gallery)
target_compile_definitions(${target} PRIVATE ORVEK_TEST_PROGRAM="$<TARGET_FILE:${target}>")
