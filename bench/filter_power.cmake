# Prints the ratios at the end, so it brings its own main.
set(ORVEK_BENCH_OWN_MAIN ON)
