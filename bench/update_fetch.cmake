# The update's fetch against nginx serving the exported page tree (the update server in the
# same process when nginx is missing), and the bare libcurl loops over the same pages;
# prints the ratios, so it brings its own main.
find_package(CURL REQUIRED)
target_link_libraries(${target} PRIVATE orvek_update_server orvek_update_harness CURL::libcurl)
set(ORVEK_BENCH_OWN_MAIN ON)
