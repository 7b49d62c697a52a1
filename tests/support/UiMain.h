#pragma once
// The main of every test program that draws screens: a QApplication on Qt's offscreen
// platform (unless QT_QPA_PLATFORM names another), then the tests.
int RunUiTests(int argc, char** argv);
