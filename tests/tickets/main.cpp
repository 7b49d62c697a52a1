// The ticket pictures are drawn with Qt and the manager's screens run offscreen, so these
// tests need a QApplication.
#include "support/UiMain.h"

int main(int argc, char** argv) { return RunUiTests(argc, argv); }
