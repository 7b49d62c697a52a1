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
// A winning check that an update still owes is run here too (without a screen), unless
// `runOwedCheck` is false: the program runs it on screen once its home screen is up.
bool RunHeadlessStartup(std::u16string* error, const std::function<void()>& onStepFailed = {},
                        bool runOwedCheck = true);

// "레지스트리 초기화 작업에 실패했습니다." followed by a line that names why the settings
// hive failed (full disk, read-only, locked by another process, damaged with the way out,
// cannot be opened), from the calling thread's last hive fault.
std::u16string RegistryFailureText();
