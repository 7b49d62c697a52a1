#pragma once
// Start-up without a screen: log settings, globals, the settings tree and the recovery of
// an interrupted history update, as the program
// does before it loads its skins. orvek-cli runs this before every command.
#include <functional>
#include <string>

// Fills g_logSettings and g_appGlobals, initialises the settings tree and finishes or
// discards an interrupted history update. On failure *error gets the message the program
// shows, and the result is false. `onStepFailed` runs at each failed step, also the log
// settings, which only leave logging off (the program ends its wait cursor there).
// The program's start-up (CMainApp::InitInstance) is this, then its skins and screens.
bool RunHeadlessStartup(std::u16string* error, const std::function<void()>& onStepFailed = {});
