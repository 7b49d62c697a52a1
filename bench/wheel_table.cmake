# Builds the wheels of the published table and prints their sizes and times, so it brings
# its own main.
set(ORVEK_BENCH_OWN_MAIN ON)
