/*
 * Picks the Qt platform before QApplication's constructor reads it, then runs the googletest cases
 * while that application lives.
 */
#include "UiMain.h"

#include <gtest/gtest.h>
#include <QApplication>

#include "platform/ui/Ui.h"

int RunUiTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
