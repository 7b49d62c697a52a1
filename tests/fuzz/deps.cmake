# The fuzz entries, replayed over their seeds and regression inputs.
target_link_libraries(${target} PRIVATE orvek_fuzz_entries)
