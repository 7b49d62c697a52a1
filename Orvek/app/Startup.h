#pragma once
// Start-up without a screen: log settings, globals, the settings tree and the recovery of
// an interrupted history update, as the program
// does before it loads its skins. orvek-cli runs this before every command.
#include <string>

// Fills g_logSettings and g_appGlobals and initialises the settings tree. On failure
// *error gets the message the program would show, and the result is false.
bool RunHeadlessStartup(std::u16string* error);
