// The update screen, its progress pop-ups and the result list, offscreen, against our
// update server on a free port; and the automatic update at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "support/RawHttpServer.h"
#include "UpdatePages.h"
#include "UpdateServer.h"
#include "app/ui/CMainApp.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/InstallLock.h"
#include "platform/ui/Dialog.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "store/DayFileStore.h"
#include "store/DrawCsv.h"
#include "store/SavedSetsChange.h"
#include "support/RawHttpServer.h"
#include "support/ServedPages.h"
#include "support/ShippedData.h"
#include "support/SkinFixture.h"
#include "support/TempInstall.h"
#include "update/WinningCheck.h"
#include "update/ui/CUpdateDlg.h"
#include "update/ui/CUpdateProcDlg.h"
#include "update/ui/CUpdateWinNumberProcDlg.h"
#include "update/ui/CWinNumberResultDlg.h"
#include "update/ui/UpdateOnScreen.h"

namespace fs = std::filesystem;
using platform::ui::Dialog;
using Clock = std::chrono::steady_clock;

// Declared by hand, so a change to the parameters of the definition shows up only when the test is
// linked. The fixture calls it with mode 2 before each test.
bool InitRegistrySettings(int mode);

namespace {

// The update server's answer to a target, as raw HTTP.
RawAnswer PageAnswer(const UpdatePages& pages, const std::string& target) {
    // AnswerTarget fills in both a body and a content type, but the raw answer is built from the
    // status and the body alone, so the type is dropped here.
    std::string body, type;
    const int status = AnswerTarget(pages, target, &body, &type);
    return RawHttpServer::Status(status, body);
}

// A local port where nothing listens: bound once by the system's choice, then closed.
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-filling leaves sin_port at 0, which makes bind take a free port of the system's choice;
    // getsockname is then the only way to learn which one it took.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Stays in place when bind or getsockname fails, so the caller still gets a usable number for
    // its address instead of 0.
    int port = 1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Puts every test on a temporary install at round 359 and takes over message boxes and modal
// dialogs, so that commands which normally wait for a user run to their end unattended. What
// appeared is collected in boxes and dialogs in order of appearance; a test steers the run through
// answer and onModal, which must be set before the command that opens something.
class UpdateScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        install.installShippedHistory();
        ASSERT_TRUE(InitRegistrySettings(2));
        platform::SetHttpLimits({.connectTimeoutMs = 2000, .pageTimeoutMs = 2000, .maxLength = 1024 * 1024});
        // The text is recorded before the answer is worked out. With no answer function set, each
        // box is confirmed, so a test that wants a question refused has to say so.
        SetMessageBoxHandler([this](const std::u16string& text, int type) {
            boxes.push_back(text);
            return answer ? answer(text) : kMessageBoxConfirmed;
        });
        // The template id is noted first, then onModal may act on the dialog while its modal run
        // is active. A command sent from there can open another dialog, which enters this hook
        // again before the first call returns; dialogs therefore lists nested dialogs in the order
        // they opened.
        Dialog::SetModalHook([this](Dialog& d) {
            dialogs.push_back(d.GetTemplateId());
            if (onModal) onModal(d);
        });
        // Long enough that the tests which stop a search, or fire its timer by hand, get there
        // before the real limit does. TearDown puts the value back to 0.
        CVerifyProcDlg::SetTimeLimitForTests(std::chrono::milliseconds(20000));
    }
    // The two handlers capture this fixture and are global, so they must be gone before it is
    // destroyed.
    void TearDown() override {
        Dialog::SetModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        CVerifyProcDlg::SetTimeLimitForTests(std::chrono::milliseconds(0));
        // The server's log callback uses requestsMutex and requests. Both are declared after
        // server and would be destroyed before it, so the server is ended here while they still
        // exist.
        server.reset();
        platform::ResetHttpLimits();
        unsetenv("ORVEK_UPDATE_SERVER");
        unsetenv("ORVEK_RESULTS_SITE");
    }

    // Our update server pretending `last` is the newest round; `sources` says which of the
    // two sources point at it (the other one at a port where nothing listens).
    void StartServer(int last, bool source0 = true, bool source1 = true) {
        // Call this before a dialog starts its check, since the addresses are handed over through
        // the environment. A failed ASSERT in here leaves only this helper, not the test that
        // called it.
        UpdatePages pages;
        std::string error;
        ASSERT_TRUE(pages.Load(AllFacts(), last, &error)) << error;
        // The lock pairs with RequestCount: the server reports its requests while the test's own
        // thread may be counting them.
        server = std::make_unique<UpdateServer>(std::move(pages), [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(requestsMutex);
            requests.push_back(line);
        });
        // Port 0 lets the system choose, so BaseAddress can be asked only after Start has
        // succeeded.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, &error)) << error;
        const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedPort());
        // ORVEK_RESULTS_SITE is source 0 and ORVEK_UPDATE_SERVER source 1, matching the first two
        // entries of the server box. setenv copies the text, so the temporary string may go at the
        // end of the statement.
        setenv("ORVEK_RESULTS_SITE", (source0 ? server->BaseAddress() : nowhere).c_str(), 1);
        setenv("ORVEK_UPDATE_SERVER", (source1 ? server->BaseAddress() : nowhere).c_str(), 1);
    }
    // Both sources at a fault server.
    static void PointSourcesAt(const std::string& base) {
        setenv("ORVEK_RESULTS_SITE", base.c_str(), 1);
        setenv("ORVEK_UPDATE_SERVER", base.c_str(), 1);
    }
    // What a failed writer could leave behind: temporary info files, staged siblings, pages.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const char16_t* folder : {u"Data\\System", u"Temp"}) {
            const fs::path dir = install.nativePath(folder);
            // A folder that was never created counts as having nothing left in it; iterating over
            // it would throw.
            if (!fs::exists(dir)) continue;
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                const std::string ext = entry.path().extension().string();
                // Temp should be empty, so any name in it counts. Data\System also holds the real
                // files, so only the three working extensions count there: stcs.tmp is reported,
                // stcs.lif is not.
                if (folder[0] == u'T' || ext == ".tmp" || ext == ".new" || ext == ".jnl") found.push_back(name);
            }
        }
        return found;
    }
    // Serves the event loop until `done` holds (at most 10 s).
    static void ServeUntil(const std::function<bool()>& done) {
        // Running out of time is not reported. The caller has to look at its own condition
        // afterwards to tell the two endings apart.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // A short rest between rounds keeps the loop from using a whole processor while other
            // threads do the work being waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static long long MsSince(Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    }
    std::size_t RequestCount() {
        // Counts all requests since the test began, over each server it started, because nothing
        // empties the list between them.
        std::lock_guard<std::mutex> lock(requestsMutex);
        return requests.size();
    }

    // Saves the given sets under one day with all verify slots zero, as sets whose draw has not
    // been compared yet. The day decides which round they are later checked against: 2009-10-20
    // falls in the week of the draw of 2009-10-24, round 360.
    static void SaveAwaiting(const CalendarDate& day, std::vector<std::array<std::uint16_t, 6>> sets) {
        DayFileStore store;
        std::vector<UserNumberRecord> records;
        const std::uint16_t verify[kVerifySlots] = {};
        for (const auto& s : sets) {
            store.FillCurrentRecord(s.data(), verify, 0, 1, 0, 0, 0, u"", day.year, day.month, day.day);
            // The store holds one current record that the next FillCurrentRecord writes over, so
            // it is added to the list before the loop goes on.
            records.push_back(store.CurrentRecord());
        }
        ASSERT_TRUE(store.WriteDay(day, records));
        ASSERT_TRUE(store.RecountDay(day));
    }
    // Joins the three history files into one string, so a single comparison shows whether any byte
    // changed. The separator keeps contents apart that would otherwise join to the same text, such
    // as "ab" with "c" and "a" with "bc".
    std::string History() const {
        std::string all;
        for (const char16_t* name : {u"Data\\System\\stcs.lif", u"Data\\System\\info.lif", u"Data\\System\\infod.lif"})
            all += TempInstall::readFile(install.nativePath(name)) + "|";
        return all;
    }
    static DWORD Setting(const char16_t* key, const char16_t* name) {
        // The result of the read is not looked at. If it leaves v untouched, the caller gets
        // 0xFFFF, which no test expects as a value.
        DWORD v = 0xFFFF;
        KB_GetRegDW(HKEY_LOCAL_MACHINE, key, name, &v);
        return v;
    }

    // Declared first and so destroyed last: the folder outlives the other members of the fixture.
    TempInstall install;
    std::unique_ptr<UpdateServer> server;
    std::mutex requestsMutex;
    std::vector<std::string> requests;
    std::vector<std::u16string> boxes;
    std::vector<UINT> dialogs;
    std::function<int(const std::u16string&)> answer;
    std::function<void(Dialog&)> onModal;
};

TEST_F(UpdateScreenTest, CheckTextFollowsTheServerChoiceAndTheMethodRowIsShown) {
    StartServer(360, false, true);  // only the second source answers
    CUpdateDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The check runs in the background after Create. Until it is over the line reads "확인중…", so
    // each test waits here before comparing the final text.
    ASSERT_TRUE(dlg.WaitForCheck());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요.");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO_CAPTION), u"업데이트정보 : ");
    auto* serverCombo = dlg.GetDlgItemAs<QComboBox>(IDC_UPDATE_SERVER);
    ASSERT_NE(serverCombo, nullptr);
    EXPECT_EQ(serverCombo->currentIndex(), 0);
    // "업데이트" after a check without new rounds opens nothing.
    dlg.SendCommand(ID_UPDATE_START);
    EXPECT_TRUE(dialogs.empty());

    serverCombo->setCurrentIndex(1);
    // The index is set from code, so the notice a user's choice would bring is sent by hand. It
    // stores the choice and starts a new check, which has to be waited for again.
    dlg.SendCommand(IDC_UPDATE_SERVER, platform::ui::Notify::SelChange);
    EXPECT_EQ(Setting(setting::kUpdateKey, u"UpdateServer"), 1u);
    ASSERT_TRUE(dlg.WaitForCheck());
    // The install is at 359 and the server at 360, so exactly one round is new and the text names
    // it alone. With the server at 362 further down, the same line gives the range 360 ~ 362.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"360회차의 정보를 업데이트 할 수 있습니다.");

    // The method row and its description are shown; a change is stored at once.
    auto* method = dlg.GetDlgItemAs<QComboBox>(IDC_UPDATE_METHOD);
    EXPECT_FALSE(method->isHidden());
    // Entry 1 is the manual method, which is the default; entry 0 is the automatic one that
    // StartAutomaticUpdate looks for.
    EXPECT_EQ(method->currentIndex(), 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_METHOD_TEXT),
              u"-사용자가 업데이트시작버튼을 선택했을 경우만 업데이트를 실시합니다.");
    method->setCurrentIndex(0);
    dlg.SendCommand(IDC_UPDATE_METHOD, platform::ui::Notify::SelChange);
    EXPECT_EQ(Setting(setting::kUpdateKey, u"UpdateMethod"), 0u);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_METHOD_TEXT), UpdateMethodDescription(0));
    dlg.DestroyWindow();

    // A newer source: the range of rounds.
    server.reset();
    // The server choice stored above is still 1 when the second dialog opens. Both sources point
    // at this server, so the text does not depend on that choice.
    StartServer(362);
    CUpdateDlg again;
    ASSERT_TRUE(again.Create());
    ASSERT_TRUE(again.WaitForCheck());
    EXPECT_EQ(again.GetDlgItemText(IDC_UPDATE_INFO), u"360 ~ 362회차의 정보를 업데이트 할 수 있습니다.");
    again.DestroyWindow();
}

// The third entry reads the results services directly; chosen, it is kept and checked.
TEST_F(UpdateScreenTest, TheDirectResultsEntryIsOfferedKeptAndChecked) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedLocalPort());
    setenv("ORVEK_UPSTREAM_INTERVAL_MS", "0", 1);
    setenv("ORVEK_OPERATOR_BASE", nowhere.c_str(), 1);
    setenv("ORVEK_MIRROR_BASE", nowhere.c_str(), 1);
    // The first two entries could both find round 360 here. The no-connection text after choosing
    // the third therefore shows that its check went to the two dead addresses and not to this
    // server.
    StartServer(360);
    CUpdateDlg dlg;
    ASSERT_TRUE(dlg.Create());
    auto* serverCombo = dlg.GetDlgItemAs<QComboBox>(IDC_UPDATE_SERVER);
    ASSERT_EQ(serverCombo->count(), 3);
    EXPECT_EQ(serverCombo->itemText(2), QStringLiteral("공식결과(직접)"));
    serverCombo->setCurrentIndex(2);
    dlg.SendCommand(IDC_UPDATE_SERVER, platform::ui::Notify::SelChange);
    EXPECT_EQ(Setting(setting::kUpdateKey, u"UpdateServer"), 2u);
    ASSERT_TRUE(dlg.WaitForCheck());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요.");
    dlg.DestroyWindow();
    // A second dialog has to read the choice from the stored setting, so this shows that it
    // outlives the first one.
    CUpdateDlg again;
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(again.GetDlgItemAs<QComboBox>(IDC_UPDATE_SERVER)->currentIndex(), 2);
    again.DestroyWindow();
    // TearDown does not know these three variables, so the test removes them itself to keep them
    // from later tests.
    unsetenv("ORVEK_OPERATOR_BASE");
    unsetenv("ORVEK_MIRROR_BASE");
    unsetenv("ORVEK_UPSTREAM_INTERVAL_MS");
}

TEST_F(UpdateScreenTest, UpdateRunsTheWholeSequenceAndListsTheCheckedSets) {
    // 360 (2009-10-24): 4 16 23 25 35 40 + 27; 362 (2009-11-07): 2 3 22 27 30 40 + 29.
    SaveAwaiting({2009, 10, 20}, {{4, 16, 23, 25, 27, 35}, {1, 2, 5, 6, 7, 8}});
    SaveAwaiting({2009, 11, 2}, {{2, 3, 22, 27, 30, 40}});
    StartServer(362);
    std::vector<std::u16string> listed;
    int progressRange = -1;
    std::u16string detailsShown;
    // The same function answers every box of the run, so it goes by the text. Refusing the rest
    // also keeps the verification dialog from opening, which would add to the expected list of
    // dialogs.
    answer = [](const std::u16string& text) {
        // Only the results question is answered yes; the lucky number stays.
        return text.find(u"당첨결과를 바로 확인") != std::u16string::npos ? kMessageBoxConfirmed : kMessageBoxRefused;
    };
    onModal = [&](Dialog& d) {
        if (auto* proc = dynamic_cast<CUpdateProcDlg*>(&d)) progressRange = proc->Progress()->GetUpper();
        if (auto* list = dynamic_cast<CWinNumberResultDlg*>(&d)) {
            for (int i = 0; i < list->List()->GetItemCount(); ++i)
                listed.push_back(list->List()->GetItemText(i, 0) + u"\t" + list->List()->GetItemText(i, 1) + u"\t" +
                                 list->List()->GetItemText(i, 2));
            // Each press is made from inside the list's own modal run. The first two end in a
            // message box; the third opens the details sheet, whose hook call runs and closes it
            // before SendCommand returns.
            list->SendCommand(ID_WINNUMBERRESULT_DETAILS);  // nothing ticked
            list->List()->SetCheck(0, true);
            list->List()->SetCheck(2, true);
            list->SendCommand(ID_WINNUMBERRESULT_DETAILS);  // two ticked
            // Leaves only row 2 ticked, the set checked against round 362, which is why
            // detailsShown must be 02 03 22 27 30 40.
            list->List()->SetCheck(0, false);
            list->SendCommand(ID_WINNUMBERRESULT_DETAILS);  // one: the details sheet
            list->SendCommand(ID_WINNUMBERRESULT_CLOSE);
        }
        if (auto* sheet = dynamic_cast<CLottoNumberPropertySheet*>(&d)) {
            if (auto* basic = dynamic_cast<CLottoNumberBaseInfoPage*>(sheet->GetPage(0)))
                detailsShown = FormatSetNumbers(basic->GetRecord());
            sheet->SendCommand(ID_NUMBER_DETAILS_CLOSE);
        }
    };

    CUpdateDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.WaitForCheck());
    // Returns only when the whole chain of pop-ups and questions has ended, so the results can be
    // compared straight afterwards.
    dlg.SendCommand(ID_UPDATE_START);

    // Must stop the test when it fails, because the next comparison takes the first three
    // elements. The fourth dialog is the details sheet.
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(std::vector<UINT>(dialogs.begin(), dialogs.begin() + 3),
              (std::vector<UINT>{IDD_UPDATEPROC, IDD_WINNUMBERPROC, IDD_WINNUMBERRESULT}));
    EXPECT_EQ(detailsShown, u"02 03 22 27 30 40");
    EXPECT_EQ(progressRange, 9);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{
                         u"360~362회차 당첨결과를 바로 확인하시겠습니까?",  // the weeks of the checked sets
                         u"선택된 번호가 없습니다.",
                         u"2개의 번호가 선택되었습니다. 상세보기를 원하는 번호를 하나만 선택해주세요.",
                         u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?",
                     }));
    // each set with the round it was compared with
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"360\t04 16 23 25 27 35\t2등 당첨", u"360\t01 02 05 06 07 08\t미당첨",
                                                   u"362\t02 03 22 27 30 40\t1등 당첨"}));
    // The dialog checks again by itself after an update. The server's newest round is now the
    // installed one, so the text changes from an offer to the date of round 362.
    ASSERT_TRUE(dlg.WaitForCheck());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"이미 최신정보로 업데이트되어 있습니다.\n2009년 11월 07일 362회차");
    EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 362u);
    // LstRndLN holds the round that was current before this update, 359, while CurRound has moved
    // on to 362.
    EXPECT_EQ(Setting(setting::kLottoInfoKey, u"LstRndLN"), 359u);
    EXPECT_EQ(g_appGlobals.updateState, UpdateIdle);

    // Up to date now: "업데이트" does nothing.
    dialogs.clear();
    boxes.clear();
    dlg.SendCommand(ID_UPDATE_START);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(boxes.empty());
    dlg.DestroyWindow();
}

// "취소", and closing the pop-up any other way: the round under way is abandoned, and the
// pop-up ends on the worker's stop notice, after the worker.
TEST_F(UpdateScreenTest, CancelAbandonsTheRoundUnderWayAndChangesNothing) {
    StartServer(380);
    const std::string before = History();
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "closed");
        dialogs.clear();
        boxes.clear();
        // The log is searched for the cancel message further down; without this, the second pass
        // could find the line written by the first.
        install.clearLog();
        bool stillOpenAfterClose = false;
        std::u16string stopping;
        onModal = [&](Dialog& d) {
            if (!dynamic_cast<CUpdateProcDlg*>(&d)) return;
            if (byButton) {
                d.SendCommand(IDC_UPDATEPROC_CANCEL, platform::ui::Notify::Clicked);
                // Read directly after the click, before the event loop runs again, so it shows
                // that the cancel handler itself sets the text.
                stopping = d.GetDlgItemText(IDC_UPDATEPROC_STATUS);
            } else {
                d.close();
                // Closing the window only asks the worker to stop. The modal run has to go on
                // until the stop notice arrives, otherwise the dialog would end while its worker
                // is still busy.
                stillOpenAfterClose = d.IsModalRunning();
            }
        };
        CUpdateDlg dlg;
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(dlg.WaitForCheck());
        dlg.SendCommand(ID_UPDATE_START);
        // Only the progress pop-up may appear: an abandoned update goes on neither to the winning
        // check nor to the lucky number question.
        EXPECT_EQ(dialogs, std::vector<UINT>{IDD_UPDATEPROC});
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"업데이트가 비정상 종료되었습니다.\n"});
        if (!byButton) {
            EXPECT_TRUE(stillOpenAfterClose);
        } else {
            EXPECT_EQ(stopping, u"취소중…");
        }
        EXPECT_EQ(History(), before);
        EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 359u);
        EXPECT_FALSE(fs::exists(install.nativePath(u"Data\\System\\stcs.tmp")));
        EXPECT_EQ(g_appGlobals.updateState, UpdateIdle);
        EXPECT_NE(install.readLog().find("사용자에 의해 업데이트가 종료되었습니다."), std::string::npos);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"360 ~ 380회차의 정보를 업데이트 할 수 있습니다.");
        dlg.DestroyWindow();
    }
    // Far fewer than the 2 x 21 rounds were fetched.
    EXPECT_LT(RequestCount(), 30u);
}

// The refresh after the update: stored, stopped, or out of time.
TEST_F(UpdateScreenTest, LuckyNumberRefreshAfterTheUpdateStoresANewNumberOrSaysItFailed) {
    const std::u16string ok = u"금주의 행운번호를 갱신하였습니다. 메인화면의 금주의 행운번호를 확인해 주세요.";
    const std::u16string failed = u"금주의 행운번호를 갱신 중 에러가 발생했습니다.";
    const std::u16string timedOut = u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.";
    // One way for the verification to end. An empty onVerify lets the search finish by itself.
    struct Case {
        const char* name;
        std::function<void(Dialog&)> onVerify;
        std::vector<std::u16string> after;  // the boxes after the question
        bool stored;
    } cases[] = {
        {"stored", {}, {ok}, true},
        {"stopped",
         [](Dialog& d) { d.SendCommand(IDC_VERIFY_CANCEL, platform::ui::Notify::Clicked); },
         {failed},
         false},
        {"out of time", [](Dialog& d) { d.OnTimer(kVerifyTimerId); }, {timedOut, failed}, false},
    };
    // Raised before each use, so the passes serve 360, 361 and 362. Each update moves the install
    // on by one round, and without a newer one the next pass would have nothing to update and
    // would never reach the question.
    int last = 359;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One new round each time.
        server.reset();
        StartServer(++last);
        // A known starting value, so that both a replaced and an untouched number can be
        // recognised after the run.
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"LuckyNumber", u"01,02,03,04,05,06"));
        // A stop or the timer must find the search still running: with a minimum above its
        // maximum the consecutive-pairs filter passes no set, so the search never ends alone.
        const bool endless = static_cast<bool>(c.onVerify);
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"01_Min", endless ? 5 : 0));
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"01_Max", endless ? 1 : 0));
        boxes.clear();
        answer = [](const std::u16string& text) {
            return text.find(u"행운번호를 갱신하시겠습니까") != std::u16string::npos ? kMessageBoxConfirmed
                                                                                     : kMessageBoxRefused;
        };
        onModal = [&](Dialog& d) {
            if (dynamic_cast<CVerifyProcDlg*>(&d) && c.onVerify) c.onVerify(d);
        };
        CUpdateDlg dlg;
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(dlg.WaitForCheck());
        dlg.SendCommand(ID_UPDATE_START);
        // Boxes before the question are not of interest here. The ASSERT below is needed because
        // the comparison starts one element after the question, which is not allowed when it was
        // not found.
        const auto question =
            std::find(boxes.begin(), boxes.end(), u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?");
        ASSERT_NE(question, boxes.end());
        EXPECT_EQ(std::vector<std::u16string>(question + 1, boxes.end()), c.after);
        WCHAR text[512] = {};
        ASSERT_TRUE(KB_GetRegSZ(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"LuckyNumber", text));
        EXPECT_EQ(std::u16string(text) != u"01,02,03,04,05,06", c.stored);
        if (c.stored) {
            // Six numbers of two digits and five commas: 12 + 5 = 17.
            EXPECT_EQ(std::u16string(text).size(), 17u);
        }
        // The round before this update, whether or not a new number was stored: 359, 360 and 361
        // in the three passes.
        EXPECT_EQ(Setting(setting::kLottoInfoKey, u"LstRndLN"), static_cast<DWORD>(last - 1));
        dlg.DestroyWindow();
    }
}

TEST_F(UpdateScreenTest, AutomaticUpdateRunsOnceWithNewRoundsAndOnlyWhenChosen) {
    StartServer(361);
    Dialog home;
    ASSERT_TRUE(home.Create());
    // Starts the automatic update over the home screen and serves events until it has
    // decided: -1 nothing started, 0 no update, 1 updated.
    auto automatic = [&] {
        std::optional<bool> decided;
        // If nothing was started the callback never comes, so the function returns without
        // waiting. A callback that stays out for the whole 10 s also ends as 0, the same as a
        // decision against updating.
        if (!StartAutomaticUpdate(&home, [&](bool updated) { decided = updated; })) return -1;
        ServeUntil([&] { return decided.has_value(); });
        return decided.value_or(false) ? 1 : 0;
    };
    // Manual (the default): no request at all.
    EXPECT_EQ(automatic(), -1);
    // The server is up and has newer rounds, so a count of zero shows that the setting is looked
    // at before the network.
    EXPECT_EQ(RequestCount(), 0u);

    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateMethod", 0));
    answer = [](const std::u16string&) { return kMessageBoxRefused; };
    // A screen opened over the home screen before the answer came: no update now.
    {
        std::optional<bool> decided;
        ASSERT_TRUE(StartAutomaticUpdate(&home, [&](bool updated) { decided = updated; }));
        // Holds the second screen open until the answer has been dealt with, so the decision is
        // certain to fall while something covers the home screen. Only then is the screen ended.
        onModal = [&](Dialog& d) {
            ServeUntil([&] { return decided.has_value(); });
            d.EndDialog(platform::ui::IDCANCEL);
        };
        Dialog over;
        over.SetFullScreenMode(false);
        over.DoModal();
        // The function refers to decided, which goes out of scope at the end of this block.
        onModal = nullptr;
        EXPECT_EQ(decided, std::optional<bool>(false));
        // A plain Dialog has template id 0. The single entry is the covering screen itself, so no
        // progress pop-up was opened over it.
        EXPECT_EQ(dialogs, std::vector<UINT>{0});
        EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 359u);
    }

    dialogs.clear();
    EXPECT_EQ(automatic(), 1);
    EXPECT_EQ(dialogs, (std::vector<UINT>{IDD_UPDATEPROC, IDD_WINNUMBERPROC}));
    // no saved set in the new week: no question about its results
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?"}));
    EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 361u);

    // Up to date: nothing more.
    dialogs.clear();
    boxes.clear();
    EXPECT_EQ(automatic(), 0);
    EXPECT_TRUE(dialogs.empty());

    // No connection: nothing is said.
    server.reset();
    // The environment still names the address of the stopped server, so the check meets a refused
    // connection.
    EXPECT_EQ(automatic(), 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(boxes.empty());
    home.DestroyWindow();
}

// The program's own start: the automatic update runs once the home screen is up, and the
// home screen then shows the new round.
TEST_F(UpdateScreenTest, ProgramStartRunsTheAutomaticUpdateAfterTheHomeScreenIsShown) {
    InstallShippedSkins(install);
    ASSERT_TRUE(WriteFirstStartSettings());
    ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"LuckyNumber", u"01,02,03,04,05,06"));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateMethod", 0));

    // The second case also expects 361: the install is not reset in between, so the program starts
    // offline with the round that the first case fetched.
    struct Case {
        bool connected;
        std::vector<UINT> dialogs;
        DWORD round;
    } cases[] = {{true, {IDD_MAIN, IDD_UPDATEPROC, IDD_WINNUMBERPROC}, 361}, {false, {IDD_MAIN}, 361}};
    StartServer(361);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connected);
        if (!c.connected) server.reset();
        dialogs.clear();
        boxes.clear();
        CMainDlg* main = nullptr;
        int shownRound = 0;
        auto exit = [&] {
            // Put off to the next turn of the event loop, so the question is answered and the
            // update can finish before the round is read and the program closed. With main as
            // context, the call is dropped if the dialog is already gone.
            QTimer::singleShot(0, main, [&] {
                shownRound = main->Data().record.round;
                main->SendCommand(ID_FILE_EXIT);
            });
        };
        onModal = [&](Dialog& d) {
            // Offline no question will come to trigger the exit, so it is arranged as soon as the
            // home screen opens.
            if ((main = dynamic_cast<CMainDlg*>(&d)) && !c.connected) exit();
            // The cast above sets main to null for each pop-up. The home screen is at the bottom
            // of the modal stack and is taken from there again, because the exit needs it later.
            if (!main) main = dynamic_cast<CMainDlg*>(Dialog::ModalStack().front());
        };
        answer = [&](const std::u16string& text) {
            // The lucky-number question is the update's last step.
            if (text.find(u"행운번호를 갱신하시겠습니까") != std::u16string::npos) exit();
            return kMessageBoxRefused;
        };
        CMainApp app;
        app.SetStartupPause(std::chrono::milliseconds(0));
        // Runs the program from start to exit; it returns once the exit command has closed the
        // home screen.
        app.InitInstance();
        EXPECT_TRUE(app.ReachedMainScreen());
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), c.round);
        EXPECT_EQ(shownRound, static_cast<int>(c.round));
        if (!c.connected) {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// A server that takes the connection and never answers: the screen says "확인중…" at once
// and keeps serving while it waits (Ctrl+R turns it, another server can be chosen, "닫기"
// closes it at once); once the no-answer limit has run out the check reads as no
// connection.
TEST_F(UpdateScreenTest, AServerThatNeverAnswersLeavesTheScreenServing) {
    RawHttpServer silent([](const std::string&, const std::string&) { return RawAnswer{"", true}; });
    PointSourcesAt(silent.Base());
    // With limits of a minute, no timeout can end the wait during this part. Whatever happens
    // within a second is then due to the screen and not to an expired transfer.
    platform::SetHttpLimits(
        {.connectTimeoutMs = 2000, .pageTimeoutMs = 60000, .maxLength = 1024 * 1024, .idleTimeoutMs = 60000});
    InstallShippedSkins(install);
    ASSERT_TRUE(WriteFirstStartSettings());
    ASSERT_TRUE(LoadSkinImages());
    // Ctrl+R swaps width and height of a screen size shared by the whole process, so the old value
    // is kept and put back below for the tests that follow.
    const platform::ScreenSize screen = platform::GetScreenSize();
    CMainDlg main;
    ASSERT_TRUE(main.Create());

    long long shownAfter = -1, closedAfter = -1;
    std::u16string shown, afterChoice;
    QSize before, turned;
    bool checkingAfterTurn = false;
    Clock::time_point tapped, closing;
    onModal = [&](Dialog& d) {
        auto* update = dynamic_cast<CUpdateDlg*>(&d);
        if (!update) return;
        shown = update->GetDlgItemText(IDC_UPDATE_INFO);
        shownAfter = MsSince(tapped);
        before = update->size();
        // sendEvent delivers the key at once, so the new size can be read on the next line without
        // running the event loop.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
        QApplication::sendEvent(update, &press);
        turned = update->size();
        checkingAfterTurn = update->Checking();
        auto* serverCombo = update->GetDlgItemAs<QComboBox>(IDC_UPDATE_SERVER);
        serverCombo->setCurrentIndex(1);
        update->SendCommand(IDC_UPDATE_SERVER, platform::ui::Notify::SelChange);
        afterChoice = update->GetDlgItemText(IDC_UPDATE_INFO);
        // Taken just before the close command. The time is read only after the tap handler has
        // returned, so it includes ending the check that is still waiting for the server.
        closing = Clock::now();
        update->SendCommand(ID_UPDATE_CLOSE);
    };
    const MainHitArea a = ScaledHitArea(0, platform::ui::Factor());
    const QPoint centre((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    tapped = Clock::now();
    // Press and release on the same point of area 0 make up the tap. The release opens the update
    // screen and returns when that has closed, so everything in onModal has happened by then.
    main.OnLButtonDown(centre);
    main.OnLButtonUp(centre);
    closedAfter = MsSince(closing);
    std::printf("check text shown after %lld ms; closed during the check after %lld ms\n", shownAfter, closedAfter);

    EXPECT_EQ(dialogs, std::vector<UINT>{IDD_UPDATE});
    EXPECT_EQ(shown, u"확인중…");
    EXPECT_LT(shownAfter, 1000);
    EXPECT_EQ(platform::GetScreenSize().width, screen.height);
    EXPECT_EQ(turned, before.transposed());
    EXPECT_TRUE(checkingAfterTurn);
    EXPECT_EQ(afterChoice, u"확인중…");
    EXPECT_LT(closedAfter, 1000);
    EXPECT_EQ(Setting(setting::kUpdateKey, u"UpdateServer"), 1u);
    main.DestroyWindow();
    platform::SetScreenSize(screen);
    DeleteExtractedSkinImages();

    // The no-answer limit counts a silent server as no connection.
    platform::SetHttpLimits(
        {.connectTimeoutMs = 2000, .pageTimeoutMs = 60000, .maxLength = 1024 * 1024, .idleTimeoutMs = 300});
    CUpdateDlg dlg;
    const Clock::time_point opened = Clock::now();
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"확인중…");
    ASSERT_TRUE(dlg.WaitForCheck(std::chrono::seconds(5)));
    const long long answered = MsSince(opened);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요.");
    // The lower bound shows that the limit was really waited for; the upper one rules out the
    // connect and page limits as the cause.
    EXPECT_GE(answered, 300);
    EXPECT_LT(answered, 2000);
    dlg.DestroyWindow();
}

// "취소" during an update whose pages come slowly or never: "취소중…" at once, the
// transfers under way are ended, and the abort message follows within a second, with the
// history byte for byte as before and nothing temporary left.
TEST_F(UpdateScreenTest, CancelDuringASlowOrFrozenUpdateEndsWithinASecondWithNothingWritten) {
    const UpdatePages pages = PagesUpTo(380);
    platform::SetHttpLimits(
        {.connectTimeoutMs = 2000, .pageTimeoutMs = 60000, .maxLength = 1024 * 1024, .idleTimeoutMs = 60000});
    const std::string before = History();
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "slow");
        // Read by the handler on the server's side and set by the test. It is declared before the
        // server so that it outlives it.
        std::atomic<bool> release{false};
        // The newest-round page comes at once; every round's page after 3 s, or never.
        RawHttpServer faulty([&](const std::string& target, const std::string&) {
            // The check needs this page to offer the rounds at all; only the pages of the rounds
            // themselves are held back.
            if (target == "/Confirm/number.asp") return PageAnswer(pages, target);
            if (frozen) return RawAnswer{"", true};
            for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return PageAnswer(pages, target);
        });
        PointSourcesAt(faulty.Base());
        dialogs.clear();
        boxes.clear();
        Clock::time_point cancelled{};
        long long boxAfter = -1;
        std::u16string stopping;
        // Replaces the fixture's handler, so answer is not consulted in this test. It refers to
        // variables of the current pass and is therefore set anew in each.
        SetMessageBoxHandler([&](const std::u16string& text, int) {
            boxes.push_back(text);
            // A default time point means that nothing has been cancelled yet. A box that came too
            // early leaves boxAfter at -1, and the check for at least 0 fails.
            if (cancelled != Clock::time_point{}) boxAfter = MsSince(cancelled);
            return kMessageBoxConfirmed;
        });
        onModal = [&](Dialog& d) {
            auto* proc = dynamic_cast<CUpdateProcDlg*>(&d);
            if (!proc) return;
            // Once the first rounds are under way.
            QTimer::singleShot(150, proc, [&, proc] {
                cancelled = Clock::now();
                proc->SendCommand(IDC_UPDATEPROC_CANCEL, platform::ui::Notify::Clicked);
                stopping = proc->GetDlgItemText(IDC_UPDATEPROC_STATUS);
            });
        };
        CUpdateDlg dlg;
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(dlg.WaitForCheck());
        ASSERT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"360 ~ 380회차의 정보를 업데이트 할 수 있습니다.");
        dlg.SendCommand(ID_UPDATE_START);
        std::printf("%s server: abort message %lld ms after the cancel\n", frozen ? "frozen" : "slow", boxAfter);
        EXPECT_EQ(dialogs, std::vector<UINT>{IDD_UPDATEPROC});
        EXPECT_EQ(stopping, u"취소중…");
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"업데이트가 비정상 종료되었습니다.\n"});
        EXPECT_GE(boxAfter, 0);
        EXPECT_LT(boxAfter, 1000);
        EXPECT_EQ(History(), before);
        EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 359u);
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        EXPECT_EQ(g_appGlobals.updateState, UpdateIdle);
        dlg.DestroyWindow();
        // Lets a handler that is still in its 3 s wait leave within about 10 ms, so that stopping
        // the server does not take the full time.
        release = true;
    }
}

// A damaged history is refused before anything is asked of the source: its damage is said
// with the repair offered; repaired, the screen checks again and the update runs.
TEST_F(UpdateScreenTest, ADamagedHistoryIsRefusedBeforeTheFetchAndCanBeRepairedFromTheScreen) {
    install.installShippedCopy();
    StartServer(361);
    CUpdateDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.WaitForCheck());
    const std::string info = install.nativePath(u"Data\\System\\info.lif");
    // Cut only after the check is done, so the screen already offers round 360 and more, and the
    // damage is met when the update is started.
    fs::resize_file(info, 1000);
    const std::string damaged = History();
    // The requests of the finished check are already in this number, so any increase after the
    // button press would come from the update.
    const std::size_t requests = RequestCount();
    answer = [](const std::u16string&) { return kMessageBoxRefused; };
    dlg.SendCommand(ID_UPDATE_START);
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins and leaves the rest open.
    EXPECT_EQ(boxes[0].rfind(u"당첨정보 파일이 손상되었습니다.\n", 0), 0u) << boxes[0].size();
    EXPECT_EQ(History(), damaged);
    EXPECT_EQ(RequestCount(), requests);

    boxes.clear();
    answer = [](const std::u16string& text) {
        return text.find(u"복구하시겠습니까") != std::u16string::npos ? kMessageBoxConfirmed : kMessageBoxRefused;
    };
    // This press only repairs and checks again. The update does not follow by itself, so the
    // button is pressed once more after the new check.
    dlg.SendCommand(ID_UPDATE_START);
    ASSERT_TRUE(dlg.WaitForCheck());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UPDATE_INFO), u"360 ~ 361회차의 정보를 업데이트 할 수 있습니다.");
    dlg.SendCommand(ID_UPDATE_START);
    EXPECT_EQ(Setting(setting::kLottoInfoKey, u"CurRound"), 361u);
    dlg.DestroyWindow();
}

TEST_F(UpdateScreenTest, HomeScreenUpdateAreaOpensTheUpdateScreenAndRedrawsAfterIt) {
    InstallShippedSkins(install);
    ASSERT_TRUE(WriteFirstStartSettings());
    ASSERT_TRUE(LoadSkinImages());
    // The newest round equals the installed one, so the screen has nothing to offer and the test
    // changes the stored round itself.
    StartServer(359);
    CMainDlg main;
    ASSERT_TRUE(main.Create());
    EXPECT_EQ(main.Data().record.round, 359);
    std::u16string shown;
    onModal = [&](Dialog& d) {
        if (auto* update = dynamic_cast<CUpdateDlg*>(&d)) {
            update->WaitForCheck();
            shown = update->GetDlgItemText(IDC_UPDATE_INFO);
            // What an update would change; the home screen reads it again afterwards.
            KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"CurRound", 358);
            update->SendCommand(ID_UPDATE_CLOSE);
        }
    };
    const MainHitArea a = ScaledHitArea(0, platform::ui::Factor());
    const QPoint centre((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    main.OnLButtonDown(centre);
    main.OnLButtonUp(centre);
    EXPECT_EQ(dialogs, std::vector<UINT>{IDD_UPDATE});
    EXPECT_EQ(shown, u"이미 최신정보로 업데이트되어 있습니다.\n2009년 10월 17일 359회차");
    EXPECT_EQ(main.Data().record.round, 358);
    main.DestroyWindow();
    DeleteExtractedSkinImages();
}

}  // namespace

TEST_F(UpdateScreenTest, AnOwedCheckRunsBehindItsPopUpWithTheQuestionAfterAnUpdate) {
    // An update committed round 359 and ended before its check.
    SaveAwaiting(CalendarDate{2009, 10, 12}, {{1, 10, 19, 20, 24, 45}});
    {
        // The mark is written under the install lock. The block ends before the check is run, so
        // the lock is free again by then.
        platform::InstallLock lock;
        ASSERT_TRUE(MarkRoundsToCheck(359));
    }
    QWidget parent;
    // Refusing the question ends the run there, so the result list does not appear among the
    // dialogs.
    answer = [](const std::u16string&) { return kMessageBoxRefused; };
    EXPECT_TRUE(RunOwedWinningCheckOnScreen(&parent));
    EXPECT_EQ(dialogs, (std::vector<UINT>{IDD_WINNUMBERPROC}));
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"359회차 당첨결과를 바로 확인하시겠습니까?"}));
    // 0 means that no check is owed any more. The mark has to be cleared even though the user
    // declined to see the results.
    EXPECT_EQ(RoundsToCheckFrom(), 0);
    DayFileStore store;
    // A fresh store reads the day from the file, so the prize below is what the check really
    // saved.
    ASSERT_TRUE(store.LoadDay({2009, 10, 12}));
    EXPECT_EQ(DrawStateText(store.Records()[0]), u"3등 당첨");
    // Nothing owed: nothing shown.
    dialogs.clear();
    boxes.clear();
    EXPECT_FALSE(RunOwedWinningCheckOnScreen(&parent));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(boxes.empty());
}
