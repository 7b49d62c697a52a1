// The update method the update screen shows must be the one the start-up acts on.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdlib>

#include "KRCBL.h"
#include "base/Settings.h"
#include "support/TempInstall.h"
#include "update/ui/CUpdateDlg.h"
#include "update/ui/UpdateOnScreen.h"

// Opens the update screen once for each state of the stored "UpdateMethod" value and checks that
// the combo box and the description beside it name the same method. The fixture supplies an
// install with registry settings and points both server addresses at the local machine, so no
// outside server is involved. Each pass writes or deletes the value before the dialog is created.
bool InitRegistrySettings(int mode);

namespace {

class UpdateMethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        install.installShippedHistory();
        ASSERT_TRUE(InitRegistrySettings(2));
        // Nothing answers: the check fails at once and no update can start.
        setenv("ORVEK_RESULTS_SITE", "http://127.0.0.1:1", 1);
        setenv("ORVEK_UPDATE_SERVER", "http://127.0.0.1:1", 1);
    }
    void TearDown() override {
        // Environment variables belong to the whole process, so they would leak into later tests
        // if left set.
        unsetenv("ORVEK_RESULTS_SITE");
        unsetenv("ORVEK_UPDATE_SERVER");
    }
    TempInstall install;
};

TEST_F(UpdateMethodTest, ScreenShowsTheMethodInEffect) {
    struct Case {
        bool stored;
        DWORD value;
        // A missing value must show index 1, not 0; in that case `value` is only a filler.
        int shownIndex;
    } cases[] = {{true, 0, 0}, {true, 1, 1}, {false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? "stored " + std::to_string(c.value) : std::string("unreadable"));
        if (c.stored) ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateMethod", c.value));
        else KB_DeleteRegValue(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateMethod");
        CUpdateDlg dlg;
        ASSERT_TRUE(dlg.Create());
        auto* method = dlg.GetDlgItemAs<QComboBox>(IDC_UPDATE_METHOD);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->currentIndex(), c.shownIndex);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_METHOD_TEXT),
                  UpdateMethodDescription(static_cast<DWORD>(c.shownIndex)));
        dlg.DestroyWindow();
    }
}

}  // namespace
