# Draws the ticket photo with Qt Gui and its code with ZXing's writer; its main prints the
# ratio of decoding to plain reading.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(ZXing REQUIRED)
target_link_libraries(${target} PRIVATE Qt6::Gui ZXing::ZXing)
set(ORVEK_BENCH_OWN_MAIN ON)
