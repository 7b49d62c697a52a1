// Screens need a QApplication; the tests run on Qt's offscreen platform.
#include "support/UiMain.h"

int main(int argc, char** argv) { return RunUiTests(argc, argv); }
