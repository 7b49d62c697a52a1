/*
 * Runs the progress dialog around a verify or generate job and checks how it closes, what it shows
 * and what it leaves in the caller's array. A test first stores the filter switches, then hands
 * the dialog the array and the mode, loads the history and calls DoModal, which returns IDOK for a
 * completed job and IDCANCEL for a cancelled, timed-out or failed one. The array changes when a
 * generation succeeds and stays as it was otherwise. Tests that need the dialog while it is open
 * hook into the modal loop or create it without one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>

#include "KRCBL.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "platform/CodePage.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using namespace std::chrono_literals;
using platform::ui::Dialog;

namespace {

constexpr const char16_t* kFilterKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter";
constexpr const char16_t* kRangeKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range";

class VerifyProcDlgTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        // switchOn writes nothing but on and off, so the tolerances that the filters work with
        // have to be in the settings beforehand. A fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(WriteFirstStartSettings());
    }
    // The limit is set through a static call and would outlive the dialog, so it is put back to
    // zero after each test. Otherwise the 300 ms of one test would carry over to the next.
    void TearDown() override { CVerifyProcDlg::SetTimeLimitForTests(0ms); }

    // Switches on exactly the listed filters.
    void switchOn(std::initializer_list<int> filters) {
        // Writes all nine switches, the unlisted ones as 0, so no value from the first start stays
        // on. The value names are the index with two digits: 3 becomes 03.
        for (int i = 0; i < 9; ++i) {
            char16_t name[3] = {char16_t(u'0' + i / 10), char16_t(u'0' + i % 10), 0};
            bool on = std::find(filters.begin(), filters.end(), i) != filters.end();
            ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, kFilterKey, name, on ? 1 : 0));
        }
    }
    // Five picks 1-5 always hold four consecutive pairs; filter 1 allowing one or two
    // can never pass, whatever the sixth number is.
    void unsatisfiable() { switchOn({1}); }
    // A generation dialog over the caller's set, with the history loaded.
    void prepareGenerate(CVerifyProcDlg& dlg, NumberArray& set) {
        dlg.SetNumberSet(&set);
        dlg.SetMode(kVerifyModeGenerate);
        // A fatal assertion ends this helper but not the test that called it, which is why the
        // callers ask HasFatalFailure before they go on.
        ASSERT_TRUE(dlg.LoadHistory());
    }
};

}  // namespace

// Nobody presses a button here: the dialog closes by itself when the job is done.
TEST_F(VerifyProcDlgTest, VerifyWithEveryFilterOffEndsOkWithNineZeros) {
    switchOn({});
    NumberArray set{40, 1, 19, 10, 24, 20};
    CVerifyProcDlg dlg;
    dlg.SetNumberSet(&set);
    dlg.SetMode(kVerifyModeVerify);
    ASSERT_TRUE(dlg.LoadHistory());
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(dlg.Results(), NumberArray(9, 0));
    EXPECT_EQ(set, (NumberArray{40, 1, 19, 10, 24, 20}));  // verify leaves the set alone
    EXPECT_FALSE(dlg.TimedOut());
    EXPECT_NE(install.readLog().find("번호검증처리가 정상 종료되었습니다."), std::string::npos);
}

TEST_F(VerifyProcDlgTest, GenerateCompletesThePicksToSixAscendingNumbers) {
    switchOn({0, 3});
    // No seed is set, so the found set may differ from run to run. The checks below cover what
    // holds for any accepted set: six ascending numbers that include both picks.
    NumberArray set{33, 7};
    CVerifyProcDlg dlg;
    prepareGenerate(dlg, set);
    if (HasFatalFailure()) return;
    ASSERT_EQ(dlg.DoModal(), platform::ui::IDOK);
    ASSERT_EQ(set.size(), 6u);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_NE(std::find(set.begin(), set.end(), 7), set.end());
    EXPECT_NE(std::find(set.begin(), set.end(), 33), set.end());
    EXPECT_EQ(dlg.Results()[0], VerifyPassed);
    EXPECT_EQ(dlg.Results()[1], VerifyNotVerified);
}

TEST_F(VerifyProcDlgTest, CancelStopsTheSearchWithoutTheTimedOutFlag) {
    unsatisfiable();
    UiSeams seams;
    bool timerRunning = false;
    // The hook runs while DoModal is active. The timer can be observed just during that time, so
    // its state is carried out in a variable and checked after the dialog has closed.
    seams.OnModal([&](Dialog& d) {
        timerRunning = d.IsTimerRunning(kVerifyTimerId);
        EXPECT_EQ(d.GetDlgItemText(IDC_VERIFY_OPTION_CAPTION), u"검증옵션 :");
        EXPECT_EQ(d.GetDlgItemText(IDC_VERIFY_CANCEL), u"취소");
        d.SendCommand(IDC_VERIFY_CANCEL, platform::ui::Notify::Clicked);
    });
    NumberArray set{1, 2, 3, 4, 5};
    CVerifyProcDlg dlg;
    prepareGenerate(dlg, set);
    if (HasFatalFailure()) return;
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    EXPECT_TRUE(timerRunning);
    EXPECT_FALSE(dlg.TimedOut());
    EXPECT_EQ(set, (NumberArray{1, 2, 3, 4, 5}));
    EXPECT_NE(install.readLog().find("사용자에 의해 번호검증처리가 종료되었습니다."), std::string::npos);
}

TEST_F(VerifyProcDlgTest, AnUnsatisfiableSearchEndsByTheTimerWithTheFlagSet) {
    unsatisfiable();
    CVerifyProcDlg::SetTimeLimitForTests(300ms);
    NumberArray set{1, 2, 3, 4, 5};
    CVerifyProcDlg dlg;
    prepareGenerate(dlg, set);
    if (HasFatalFailure()) return;
    // The return value is the same as for the cancel button; TimedOut is what tells the two apart.
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    EXPECT_TRUE(dlg.TimedOut());
    EXPECT_EQ(set, (NumberArray{1, 2, 3, 4, 5}));
    // Shows that the worker did try candidates and that the time limit ended a real search.
    EXPECT_GT(dlg.Job().CandidateCount(), 0u);
    // the worker has ended by the time DoModal returns: a second run starts cleanly
    EXPECT_TRUE(dlg.Job().StopRequested());
}

TEST_F(VerifyProcDlgTest, NoHistoryRecordNoDialog) {
    // Overwrites the shipped history with a few zero bytes: the file exists, but no draw can be
    // loaded from it.
    TempInstall::writeFile(install.nativePath(u"Data\\System\\stcs.lif"), std::string(13, '\0'));
    CVerifyProcDlg dlg;
    NumberArray set;
    dlg.SetNumberSet(&set);
    EXPECT_FALSE(dlg.LoadHistory());
    // run anyway, it ends as a failed job without starting a worker
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    EXPECT_NE(install.readLog().find("번호검증처리가 비정상 종료되었습니다."), std::string::npos);
}

TEST_F(VerifyProcDlgTest, ShowsTheSetUnderTestAndTheFilterBeingApplied) {
    unsatisfiable();
    UiSeams seams;
    std::u16string status, option;
    seams.OnModal([&](Dialog& d) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            // The labels change when the worker's notices are handled on this thread, so the loop
            // has to keep processing events. It gives up after five seconds, and the comparisons
            // after DoModal then report the last texts seen.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            status = d.GetDlgItemText(IDC_VERIFY_STATUS);
            option = d.GetDlgItemText(IDC_VERIFY_OPTION);
            if (status.rfind(u"검증번호 :   01 02 03 04 05 ", 0) == 0 && !option.empty()) break;
        }
        SaveScreenshot(d, "progress_running");
        d.SendCommand(IDC_VERIFY_CANCEL, platform::ui::Notify::Clicked);
    });
    NumberArray set{1, 2, 3, 4, 5};
    CVerifyProcDlg dlg;
    prepareGenerate(dlg, set);
    if (HasFatalFailure()) return;
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(status.rfind(u"검증번호 :   01 02 03 04 05 ", 0), 0u) << platform::ToUtf8(status);
    // Filter 1 is the one switched on, so its name is the one the option line can show.
    EXPECT_EQ(option, u"번호간격조회");
}

// A dialog that goes away while its worker still searches stops the worker before its own
// parts are gone (the difference shows under valgrind or a sanitizer).
TEST_F(VerifyProcDlgTest, ADialogDestroyedWhileItsWorkerRunsStopsItFirst) {
    unsatisfiable();
    NumberArray set{1, 2, 3, 4, 5};
    {
        CVerifyProcDlg dlg;
        prepareGenerate(dlg, set);
        if (HasFatalFailure()) return;
        // Create opens the dialog without a modal loop, so control comes back while the worker is
        // searching and the end of the block destroys a dialog in use. The array stands outside
        // the block because the worker may use it until then.
        ASSERT_TRUE(dlg.Create());
        QElapsedTimer waited;
        waited.start();
        // searching: the first candidate is on show
        while (dlg.GetDlgItemText(IDC_VERIFY_STATUS).rfind(u"검증번호", 0) != 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Makes sure that the wait ended because a candidate was shown and not because the five
        // seconds ran out; otherwise the destructor might have no running search to stop.
        ASSERT_EQ(dlg.GetDlgItemText(IDC_VERIFY_STATUS).rfind(u"검증번호", 0), 0u);
    }
    EXPECT_EQ(set, (NumberArray{1, 2, 3, 4, 5}));
    EXPECT_NE(install.readLog().find("사용자에 의해 번호검증처리가 종료되었습니다."), std::string::npos);
}
