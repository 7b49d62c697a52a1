/*
 * Runs the whole start-up, CMainApp::InitInstance, in a temporary install with the shipped history
 * and skins, and checks how it ends: on the home screen or with a message. No user is needed,
 * since start() hooks the modal dialogs, closes the home screen and hands the progress dialog to
 * onProgress. What the hook saw stays in mainData and sawProgress, and message boxes gather in
 * seams.boxes. start() resets none of these, so a test that starts more than once clears what it
 * checks again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>

#include "KRCBL.h"
#include "app/ui/CMainApp.h"
#include "app/ui/CMainDlg.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::ui::Dialog;

namespace {

// Every file below the install folder with its bytes, except the hive and the logs.
std::map<std::string, std::string> Storage(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).string();
        // The hive, the log and the lock file are not what a start keeps.
        if (rel.rfind("registry.db", 0) == 0 || rel.rfind("Log", 0) == 0 || rel == "orvek.lock") continue;
        // Folders count too, so one that was created or removed shows up in the comparison even
        // when it is empty.
        files[rel] = e.is_regular_file() ? TempInstall::readFile(e.path().string()) : std::string("<dir>");
    }
    return files;
}

std::u16string StoredLuckyNumber() {
    // Zeroed beforehand because the result of the call isn't looked at: text that was never filled
    // in reads as an empty string.
    WCHAR text[512] = {};
    KB_GetRegSZ(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LuckyNumber", text);
    return text;
}

class StartupTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        app.SetStartupPause(0ms);
    }
    // The limit is set through a static function and would outlast the test that shortened it.
    void TearDown() override { CVerifyProcDlg::SetTimeLimitForTests(0ms); }

    // Runs start-up; the home screen, when it comes, is closed through its menu.
    void start() {
        seams.OnModal([this](Dialog& d) {
            if (auto* main = dynamic_cast<CMainDlg*>(&d)) {
                // Copied while the dialog is still running, so that the tests can look at it after
                // InitInstance has returned.
                mainData = main->Data();
                SaveScreenshot(d, "main_screen");
                main->SendCommand(ID_FILE_EXIT);
            } else if (dynamic_cast<CVerifyProcDlg*>(&d)) {
                sawProgress = true;
                SaveScreenshot(d, "first_start_progress");
                // Unset unless a test wants to act on the dialog, and calling an empty
                // std::function would throw.
                if (onProgress) onProgress(d);
            }
        });
        app.InitInstance();
    }

    CMainApp app;
    UiSeams seams;
    bool sawProgress = false;
    std::function<void(Dialog&)> onProgress;
    MainScreenData mainData;
};

}  // namespace

TEST_F(StartupTest, FirstStartGeneratesTheLuckyNumberAndShowsTheNewestRound) {
    start();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(sawProgress);
    ASSERT_TRUE(app.ReachedMainScreen());
    std::string lucky = platform::ToUtf8(StoredLuckyNumber());
    EXPECT_TRUE(std::regex_match(lucky, std::regex(R"(\d\d,\d\d,\d\d,\d\d,\d\d,\d\d)"))) << lucky;
    EXPECT_EQ(mainData.record.round, 359);
    EXPECT_EQ(mainData.record.numbers.bonus, 23);
    // An array of zeros is sorted as well, so the largest number is checked to be set at all.
    EXPECT_NE(mainData.lucky[5], 0);
    EXPECT_TRUE(std::is_sorted(mainData.lucky.begin(), mainData.lucky.end()));
    // nothing unpacked is left behind
    for (const auto& e : fs::directory_iterator(install.nativeRoot() + "/Skins"))
        EXPECT_NE(e.path().extension(), ".img");

    // the next start keeps the stored number and shows no progress dialog
    sawProgress = false;
    start();
    EXPECT_FALSE(sawProgress);
    EXPECT_EQ(platform::ToUtf8(StoredLuckyNumber()), lucky);
}

TEST_F(StartupTest, FailuresShowTheirMessageAndChangeNothingElse) {
    struct Case {
        const char* what;
        std::function<void(const std::string& root)> spoil;
        std::u16string message;
    };
    const std::u16string kImages = u"이미지 초기화 작업에 실패했습니다.";
    const std::u16string kLucky = u"금주의 행운번호를 갱신 중 에러가 발생했습니다.";
    const std::vector<Case> cases = {
        {"missing skin archive", [](const std::string& root) { fs::remove(root + "/Skins/default_vga.skn"); }, kImages},
        {"damaged skin archive",
         [](const std::string& root) { fs::resize_file(root + "/Skins/default_vga.skn", 3000); }, kImages},
        {"archive entry past its end",
         [](const std::string& root) {
             std::string bytes = TempInstall::readFile(root + "/Skins/default_vga.skn");
             // Still positive as a signed number, so a check for negative sizes alone would not
             // catch it.
             std::int32_t huge = 0x7FFFFFF0;
             // 16 header bytes, three slots of 88 and 64 bytes of name make position 344.
             std::memcpy(&bytes[16 + 88 * 3 + 64], &huge, 4);  // size of the fourth entry
             TempInstall::writeFile(root + "/Skins/default_vga.skn", bytes);
         },
         kImages},
        {"a picture that does not decode (checked after the window is up)",
         [](const std::string& root) {
             std::string bytes = TempInstall::readFile(root + "/Skins/default_vga.skn");
             std::uint32_t offset = 0;
             std::memcpy(&offset, &bytes[16 + 88 * 6 + 84], 4);  // data of the seventh entry, the balls
             // Blanks only the start of the picture, where formats keep their signature. The
             // directory stays right, so the archive passes its checks and the failure comes from
             // decoding.
             std::fill_n(bytes.begin() + offset, 16, '\0');
             TempInstall::writeFile(root + "/Skins/default_vga.skn", bytes);
         },
         kImages},
        {"missing history", [](const std::string& root) { fs::remove(root + "/Data/System/stcs.lif"); }, kLucky},
        {"empty history", [](const std::string& root) { fs::resize_file(root + "/Data/System/stcs.lif", 0); }, kLucky},
        {"unreadable history",
         [](const std::string& root) {
             // A folder under the file's name: the path exists but can't be read as a file.
             fs::remove(root + "/Data/System/stcs.lif");
             fs::create_directory(root + "/Data/System/stcs.lif");
         },
         kLucky},
        {"hive that cannot be written",
         [](const std::string& root) {
             fs::create_directories(root + "/hive-is-a-folder");
             platform::SetHivePath(root + "/hive-is-a-folder");
         },
         u"레지스트리 초기화 작업에 실패했습니다.\n설정 파일을 열 수 없습니다: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempInstall fresh;  // each case is a first start of its own
        fresh.installShippedHistory();
        InstallShippedSkins(fresh);
        c.spoil(fresh.nativeRoot());
        // Taken after the damage, so the spoilt state is what a failed start must leave as it was.
        const auto before = Storage(fresh.nativeRoot());
        seams.boxes.clear();
        start();
        // A spoilt history is said first (the repair then finds no shipped copy here).
        if (std::string(c.what).find("history") != std::string::npos &&
            std::string(c.what).find("hive") == std::string::npos) {
            // Missing, empty and unreadable histories all give three boxes: the question about the
            // damaged file, one more, and the message from the table. Dropping the first two
            // leaves a single box, so the checks below fit every case.
            ASSERT_EQ(seams.boxes.size(), 3u);
            EXPECT_TRUE(seams.boxes[0].first.starts_with(u"당첨정보 파일이 손상되었습니다.\n"));
            EXPECT_EQ(seams.boxes[0].second, MessageBoxQuestion);
            seams.boxes.erase(seams.boxes.begin(), seams.boxes.begin() + 2);
        }
        ASSERT_EQ(seams.boxes.size(), 1u);
        std::u16string expected = c.message;
        if (expected.ends_with(u": "))  // the cause line names the hive
            expected += platform::FromUtf8(platform::HivePath());
        EXPECT_EQ(seams.boxes[0].first, expected);
        EXPECT_EQ(seams.boxes[0].second, MessageBoxNotice);
        EXPECT_FALSE(app.ReachedMainScreen());
        // A start that gives up early has to take the wait cursor down on its way out.
        EXPECT_FALSE(platform::ui::IsWaitCursorShown());
        EXPECT_EQ(Storage(fresh.nativeRoot()), before);
    }
}

TEST_F(StartupTest, StoppedOrTimedOutGenerationEndsWithTheLuckyNumberMessage) {
    struct Case {
        const char* what;
        bool cancel;
    } cases[] = {{"cancel button", true}, {"time limit", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempInstall fresh;
        fresh.installShippedHistory();
        InstallShippedSkins(fresh);
        // The first-start settings have to be stored before the values below, which then replace
        // them and not the other way round.
        ASSERT_TRUE(WriteFirstStartSettings());
        // only filter 1, allowing six consecutive numbers, and filter 7 with a spread of
        // about the average: no set meets both
        const char16_t* filters = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter";
        const char16_t* range = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range";
        for (int i = 0; i < 9; ++i) {
            // Gives "00" to "08"; only "01" and "07" are switched on.
            char16_t name[3] = {u'0', char16_t(u'0' + i), 0};
            ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, filters, name, (i == 1 || i == 7) ? 1 : 0));
        }
        // Six numbers in a row, such as 1 to 6, have five neighbouring pairs, so 5 at both ends
        // demands exactly such a set.
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, range, u"01_Min", 5));
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, range, u"01_Max", 5));
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, range, u"07_Min", 1));
        // Only the second case shortens the limit; there the hook does nothing and the generation
        // has to stop by itself after 300 ms.
        CVerifyProcDlg::SetTimeLimitForTests(c.cancel ? 0ms : 300ms);
        onProgress = [&](Dialog& d) {
            if (c.cancel) d.SendCommand(IDC_VERIFY_CANCEL, platform::ui::Notify::Clicked);
        };
        seams.boxes.clear();
        start();
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].first, u"금주의 행운번호를 갱신 중 에러가 발생했습니다.");
        EXPECT_FALSE(app.ReachedMainScreen());
        EXPECT_EQ(StoredLuckyNumber(), u"");  // the next start tries again
        // The lambda refers to this round's case and must not be called after it.
        onProgress = nullptr;
    }
}

TEST_F(StartupTest, LeftoversOfAnInterruptedUpdateAreClearedAtStart) {
    // These bytes differ from the shipped history, so a start that took the leftover for the real
    // file would show it in the round checked at the end.
    TempInstall::writeFile(install.nativePath(u"Data\\System\\stcs.lif.new"), std::string(14, '\1'));
    start();
    EXPECT_TRUE(app.ReachedMainScreen());
    EXPECT_FALSE(fs::exists(install.nativePath(u"Data\\System\\stcs.lif.new")));
    EXPECT_EQ(mainData.record.round, 359);
}
