#pragma once
// The lucky number of the week: generated behind the verification progress dialog when
// none is stored, and stored as "%02d,%02d,%02d,%02d,%02d,%02d" in "LuckyNumber".
#include "app/MainScreen.h"

class QWidget;

// Start-up: keeps a stored lucky number; otherwise generates and stores one. False when
// the value cannot be read or written, when there is no history to generate from, or
// when the generation was stopped, failed or ran out of time (the value then stays empty
// and the next start tries again).
bool RefreshLuckyNumber();

// Generates a new lucky number behind the progress dialog and stores it
// (GenerateLuckyNumber of app/MainScreen.h).
LuckyNumberResult GenerateLuckyNumber(QWidget* parent);
