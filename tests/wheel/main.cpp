// These tests draw real widgets, so they need a QApplication.
#include "support/UiMain.h"

int main(int argc, char** argv) { return RunUiTests(argc, argv); }
