# The filter benchmark also runs the progress dialog, so it needs the screens and its own
# main (it creates the QApplication).
target_link_libraries(${target} PRIVATE orvek_ui)
set(ORVEK_BENCH_OWN_MAIN ON)
