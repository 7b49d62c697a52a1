# The screens draw real widgets (offscreen); its main creates the application and prints
# the ratios.
target_link_libraries(${target} PRIVATE orvek_ui)
set(ORVEK_BENCH_OWN_MAIN ON)
