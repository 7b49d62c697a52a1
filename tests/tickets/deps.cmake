# The command tests run orvek-cli from a test install folder on the shipped history; the
# ticket pictures are made with qrencode as the tests run.
add_dependencies(${target} orvek-cli orvek_skins orvek_history)
find_program(ORVEK_QRENCODE qrencode REQUIRED)
target_compile_definitions(${target} PRIVATE ORVEK_QRENCODE="${ORVEK_QRENCODE}")
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} Qt6::Gui)
