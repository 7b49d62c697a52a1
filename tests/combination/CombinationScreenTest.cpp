// The combination screen as a user drives it: numbers tapped on the board, ticks in the
// option list, "번호검증" through the progress pop-up to the result screen, saving the
// set, the option guide, and the screen opened again after "번호등록".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "app/MainScreen.h"
#include "app/ui/CMainDlg.h"
#include "base/Settings.h"
#include "combination/CombinationSettings.h"
#include "combination/OptionGuide.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "combination/ui/CCombinationNumberOptionGuideDlg.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/Clock.h"
#include "platform/ui/MenuBar.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"
#include "store/DayFileStore.h"
#include "support/HiveFaults.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using namespace std::chrono_literals;
using platform::ui::Dialog;

namespace {

// Plays the user through nested modal dialogs, then checks what is left in the settings, the day
// files and the log. A test hands one handler to seams.OnModal; a dialog that starts running is
// passed to it, recognised by dynamic_cast and operated from there. A command that opens further
// dialogs re-enters the same handler before it returns, so the code after Command sees their
// outcome. Message boxes take a second path: their texts gather in boxes, and answer decides the
// reply. kDay is the day after the last draw that SetUp stores.
const CalendarDate kDay{2009, 10, 18};

class CombinationScreenTest : public InstallTest {
protected:
    // Verification needs the shipped history: without it the screen shows a message and starts no
    // search.
    void SetUp() override {
        install.installShippedHistory();
        ASSERT_TRUE(WriteFirstStartSettings());
        // With 17 October as the last draw, a set saved for kDay can still take part and is
        // recorded with unusable 0.
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurLotteryDate", u"2009년 10월 17일"));
        // Answers: yes to everything unless a test says otherwise.
        SetMessageBoxHandler([this](const std::u16string& text, int type) {
            // The text is recorded before the reply is chosen, so refused questions appear in
            // boxes too, in the order shown.
            boxes.push_back(text);
            return answer(text) ? kMessageBoxConfirmed : kMessageBoxRefused;
        });
    }
    // The limit is set through a static function and outlives the dialog, so the 300 ms of
    // RefusalsKeepTheBoard would otherwise reach later tests in the same process.
    void TearDown() override { CVerifyProcDlg::SetTimeLimitForTests(0ms); }

    // Clicks the middle of the cell's rectangle, computed with the current screen factor, so the
    // same helper works on the small screen and passes through the dialog's own mouse handling.
    static void TapCell(CCombinationLottoNumberDlg& dlg, int cell) {
        const BoardRect r = BoardCellRect(cell, platform::ui::Factor());
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // Cells count from 0 and numbers from 1: number 41 is cell 40.
    static void TapNumbers(CCombinationLottoNumberDlg& dlg, std::initializer_list<int> numbers) {
        for (int n : numbers) TapCell(dlg, n - 1);
    }
    // Aims right of the row's centre, well away from the tick box at the left edge, so the tap
    // counts as one on the option itself.
    static void TapRow(CCombinationOptionListCtrl* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetItemRect(row).center() + QPoint(20, 0));
    }
    // Returns after the dialogs opened by the command have closed. A failed assertion leaves this
    // helper but not its caller, which carries on with its next line.
    static void Command(Dialog& d, UINT id) { ASSERT_TRUE(d.GetMenuBar()->TriggerCommand(id)); }
    // Sets all the rows, not just the listed ones: {0, 3} leaves 1,0,0,1,0,0,0,0,0 whatever was
    // ticked before.
    static void SetTicks(CCombinationLottoNumberDlg& dlg, std::initializer_list<int> on) {
        for (int i = 0; i < kVerifyFilterCount; ++i)
            dlg.OptionList()->SetCheck(i, std::find(on.begin(), on.end(), i) != on.end());
    }
    // Joins the two columns of a row as "name=verdict". The position in the vector is the filter's
    // number, so texts[4] belongs to filter 4.
    static std::vector<std::u16string> ResultTexts(CViewVerifyResultDlg& r) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < r.ResultList()->GetItemCount(); ++i)
            texts.push_back(r.ResultList()->GetItemText(i, 0) + u"=" + r.ResultList()->GetItemText(i, 1));
        return texts;
    }
    int count(const std::u16string& text) const {
        return static_cast<int>(std::count(boxes.begin(), boxes.end(), text));
    }

    UiSeams seams;
    std::vector<std::u16string> boxes;
    // The message box handler reads this member at each box, so a test can replace it while a
    // dialog is running.
    std::function<bool(const std::u16string&)> answer = [](const std::u16string&) { return true; };
};

}  // namespace

TEST_F(CombinationScreenTest, SixTappedNumbersAreVerifiedSavedAndReadBack) {
    // Stored before the dialog is built, because the screen takes its ticks from the settings when
    // it opens. Filters 0, 3 and 4 are on.
    ASSERT_TRUE(StoreFilterTicks(FilterSwitches{1, 0, 0, 1, 1, 0, 0, 0, 0}));
    std::vector<std::string> seen;
    // No board can report -1 picks, so the later check for 0 also proves that the line after the
    // verify command was reached.
    int boardAfterRun = -1;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            seen.push_back("combination");
            EXPECT_EQ(c->Ticks(), (FilterSwitches{1, 0, 0, 1, 1, 0, 0, 0, 0}));
            // Tapped out of order on purpose: Picks() has to return them ascending.
            TapNumbers(*c, {41, 5, 23, 11, 44, 30});
            EXPECT_EQ(c->Board().Picks(), (NumberArray{5, 11, 23, 30, 41, 44}));
            Command(*c, ID_COMBINATION_VERIFY);
            boardAfterRun = c->Board().PickedCount();
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (dynamic_cast<CVerifyProcDlg*>(&d)) {
            // The pop-up is not ended from here. It has to close by itself when its job is done,
            // and the result screen follows.
            seen.push_back("progress");
        } else if (auto* r = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            seen.push_back("result");
            EXPECT_EQ(*r->NumberSet(), (NumberArray{5, 11, 23, 30, 41, 44}));
            const auto texts = ResultTexts(*r);
            ASSERT_EQ(texts.size(), 9u);
            // Filter 1 was not ticked, so its row has to say so instead of showing a verdict.
            EXPECT_EQ(texts[1], u"번호간격조회=미검증");
            // Filter 0 was ticked, so it must have a verdict; whether the sum 5+11+23+30+41+44 =
            // 154 passes is left open here.
            EXPECT_NE(texts[0], u"모든수합산=미검증");
            EXPECT_EQ(texts[4], u"과거당첨번호=합격");
            Command(*r, ID_VERIFY_RESULT_SAVE);
        } else if (dynamic_cast<CDetailViewUserNumberDlg*>(&d)) {
            seen.push_back("day list");
            // Leaving the day list with IDOK ends the chain; IDREGISTERNUMBER would ask for a new
            // board instead.
            d.EndDialog(platform::ui::IDOK);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.SetDay(kDay);
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"combination", "progress", "result", "day list"}));
    EXPECT_EQ(count(u"번호를 저장했습니다. 저장한 번호를 확인하시겠습니까?"), 1);
    EXPECT_EQ(boardAfterRun, 0);  // cleared after the result screen

    // A fresh store reads the files back, so the checks cover what was written and not what a
    // dialog still holds.
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(kDay));
    ASSERT_EQ(store.RecordCount(), 1);
    const UserNumberRecord& rec = store.Records()[0];
    EXPECT_EQ(NumberArray(rec.numbers, rec.numbers + 6), (NumberArray{5, 11, 23, 30, 41, 44}));
    EXPECT_EQ(rec.verify[1], VerifyNotVerified);
    EXPECT_EQ(rec.verify[4], VerifyPassed);
    EXPECT_EQ(rec.unusable, 0);
    ASSERT_TRUE(store.LoadMonthSummary(kDay));
    // The summary's days count from 0, so the 18th is days[17].
    EXPECT_EQ(store.Summary().days[17].all, 1);
}

TEST_F(CombinationScreenTest, AutomaticPickWithoutPicksGeneratesAWholeSet) {
    NumberArray shown;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            // Two ticks narrow the search, and both must show as passed on the result screen,
            // since a generated set is offered after it has met the ticked filters.
            SetTicks(*c, {0, 3});
            TapCell(*c, kBoardAutoCell);
            EXPECT_TRUE(c->Board().AutoPick());
            Command(*c, ID_COMBINATION_VERIFY);
            // The successful run has reset the board, and the automatic pick is switched off with
            // it.
            EXPECT_FALSE(c->Board().AutoPick());
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (auto* r = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            shown = *r->NumberSet();
            EXPECT_EQ(ResultTexts(*r)[0], u"모든수합산=합격");
            EXPECT_EQ(ResultTexts(*r)[3], u"홀짝비율=합격");
            Command(*r, ID_VERIFY_RESULT_CLOSE);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.SetDay(kDay);
    dlg.DoModal();
    EXPECT_TRUE(boxes.empty());  // no question with nothing picked
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The ticks of the list were stored on the way.
    EXPECT_EQ(ReadFilterTicks(), (FilterSwitches{1, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(CombinationScreenTest, TheJobAppliesTheListsTicksEvenWhenStoringThemFails) {
    // "00" is the first tick value written and storing stops at the first failure, so the settings
    // keep their old ticks. A job that read them back would not run with filters 4 and 8.
    RefuseHiveWrites("00");
    std::vector<std::u16string> texts;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            SetTicks(*c, {4, 8});
            TapNumbers(*c, {1, 2, 3, 4, 5, 6});
            Command(*c, ID_COMBINATION_VERIFY);
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (auto* r = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            texts = ResultTexts(*r);
            Command(*r, ID_VERIFY_RESULT_CLOSE);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.DoModal();
    ASSERT_EQ(texts.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const bool on = i == 4 || i == 8;
        // The search for the "not verified" word must fail exactly on the ticked rows. Rows 4 and
        // 8 need some verdict, pass or fail; the other seven must have none.
        EXPECT_EQ(texts[i].find(u"미검증") == std::u16string::npos, on) << i;
    }
    EXPECT_NE(install.readLog().find("레지스트리 설정 중 에러가 발생했습니다.[설정항목:00]"), std::string::npos);
}

TEST_F(CombinationScreenTest, RefusalsKeepTheBoard) {
    // Five picks without the automatic pick; then no to the question; then a search that
    // cannot succeed runs out of time; then without a history nothing runs.
    CVerifyProcDlg::SetTimeLimitForTests(300ms);
    // Refuses this one question and confirms the other boxes.
    answer = [](const std::u16string& text) {
        return text != u"현재 선택되어 있는 번호를 포함하여 자동선택하시겠습니까?";
    };
    int progress = 0;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            SetTicks(*c, {1});
            TapNumbers(*c, {1, 2, 3, 4, 5});
            Command(*c, ID_COMBINATION_VERIFY);
            // Five picks without the automatic pick end in a message, before the progress dialog
            // is opened.
            EXPECT_EQ(progress, 0);
            TapCell(*c, kBoardAutoCell);
            // The question comes up because numbers are already picked; answered with no, it
            // leaves the automatic pick off.
            EXPECT_FALSE(c->Board().AutoPick());
            // Swapped while the dialog runs, so the next tap on the same cell gets a yes.
            answer = [](const std::u16string&) { return true; };
            TapCell(*c, kBoardAutoCell);
            ASSERT_TRUE(c->Board().AutoPick());
            // Five picks 1-5 always hold consecutive runs that filter 1 refuses.
            Command(*c, ID_COMBINATION_VERIFY);
            // The search did start this time and was ended by the 300 ms limit. Picks and
            // automatic pick survive, so the user can try again at once.
            EXPECT_EQ(progress, 1);
            EXPECT_EQ(c->Board().Picks(), (NumberArray{1, 2, 3, 4, 5}));
            EXPECT_TRUE(c->Board().AutoPick());
            // Removed while the screen is open: the history has to be looked for at each verify
            // command, not just when the dialog is built.
            std::filesystem::remove(install.nativePath(u"Data\\System\\stcs.lif"));
            Command(*c, ID_COMBINATION_VERIFY);
            EXPECT_EQ(progress, 1);
            EXPECT_EQ(c->Board().PickedCount(), 5);
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (dynamic_cast<CVerifyProcDlg*>(&d)) {
            ++progress;
        } else if (dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            // Reaching this is a failure, but the dialog is still ended so that the test reports
            // it instead of waiting in the modal loop.
            ADD_FAILURE() << "no result screen after a time-out";
            d.EndDialog(platform::ui::IDOK);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.DoModal();
    // The whole sequence is compared, so an extra or missing box fails too. The question stands
    // twice because the automatic cell was tapped twice, first refused and then confirmed.
    EXPECT_EQ(boxes, (std::vector<std::u16string>{
                         u"번호검증을 하시려면 6개의 숫자를 선택해주십시오.",
                         u"현재 선택되어 있는 번호를 포함하여 자동선택하시겠습니까?",
                         u"현재 선택되어 있는 번호를 포함하여 자동선택하시겠습니까?",
                         u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.",
                         u"당첨번호 정보가 없어 번호검증을 할 수 없습니다. 먼저 당첨번호 업데이트를 실행해 주십시오.",
                     }));
}

TEST_F(CombinationScreenTest, RegisteringAnotherNumberOpensTheScreenAgainForTheSameDay) {
    std::vector<CalendarDate> opened;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            opened.push_back(c->Day());
            // One handler serves both openings, and the count tells them apart. The first board
            // gets no close command, as the answer from the day list has to close it.
            if (opened.size() == 1) {
                TapNumbers(*c, {7, 14, 21, 28, 35, 42});
                Command(*c, ID_COMBINATION_VERIFY);
            } else {
                EXPECT_EQ(c->Board().PickedCount(), 0);  // a fresh board
                Command(*c, ID_COMBINATION_CLOSE);
            }
        } else if (auto* r = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            Command(*r, ID_VERIFY_RESULT_SAVE);
        } else if (dynamic_cast<CDetailViewUserNumberDlg*>(&d)) {
            d.EndDialog(IDREGISTERNUMBER);  // "번호등록"
        }
    });
    // Goes through RunCombinationScreen and not DoModal, since this test is about the screen being
    // opened again after the first dialog has ended.
    EXPECT_EQ(RunCombinationScreen(kDay), platform::ui::IDOK);
    // Exactly two openings, both for kDay: the day must be carried over to the second dialog.
    EXPECT_EQ(opened, (std::vector<CalendarDate>{kDay, kDay}));
}

TEST_F(CombinationScreenTest, SavingAnsweredNoClosesWithoutTheDayList) {
    // Refuses the question that follows a successful save, so the set is stored but the day list
    // stays closed.
    answer = [](const std::u16string& text) { return text != u"번호를 저장했습니다. 저장한 번호를 확인하시겠습니까?"; };
    int dayLists = 0, resultCode = -1;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            TapNumbers(*c, {3, 9, 17, 25, 33, 40});
            Command(*c, ID_COMBINATION_VERIFY);
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (auto* r = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            // A failed save stays on the screen; the retry saves once.
            const std::string summary = install.nativePath(u"Data\\User\\2009\\10\\00.udf");
            // A folder where the summary file belongs makes writing it fail. The call also creates
            // the year and month folders above it.
            std::filesystem::create_directories(summary);
            Command(*r, ID_VERIFY_RESULT_SAVE);
            // The dialog must still be running, or the second save command would have nothing to
            // act on.
            EXPECT_TRUE(r->IsModalRunning());
            // Takes away just the empty folder at the file's place; the month folder stays for the
            // retry.
            std::filesystem::remove(summary);
            Command(*r, ID_VERIFY_RESULT_SAVE);
            resultCode = r->GetResult();
        } else if (dynamic_cast<CDetailViewUserNumberDlg*>(&d)) {
            ++dayLists;
            d.EndDialog(platform::ui::IDOK);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.SetDay(kDay);
    dlg.DoModal();
    EXPECT_EQ(dayLists, 0);
    EXPECT_EQ(resultCode, platform::ui::IDOK);
    EXPECT_EQ(count(u"번호저장처리에 실패했습니다."), 1);
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(kDay));
    // One record and not two: the failed attempt must leave nothing behind in the day file.
    EXPECT_EQ(store.RecordCount(), 1);
}

TEST_F(CombinationScreenTest, TappingAnOptionExplainsItUntilTheGuideIsTurnedOff) {
    std::vector<std::u16string> guides;
    bool failWrite = false;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            // The guide opens and closes inside this tap. Its branch below ticks the box, which
            // stores NoPrtCNG as 1 before the next line runs.
            TapRow(c->OptionList(), 6);
            ASSERT_EQ(guides.size(), 1u);
            EXPECT_EQ(ReadNoPrtCng(), 1u);  // ticked in the guide, stored at once
            TapRow(c->OptionList(), 2);
            EXPECT_EQ(guides.size(), 1u);
            // Turns the guide on again. This has to come before the write refusal below, which
            // covers the same value.
            ASSERT_TRUE(WriteNoPrtCng(0));
            failWrite = true;
            RefuseHiveWrites("NoPrtCNG");
            // The same row that stayed silent above explains itself now, so the stored value
            // decides and not the row.
            TapRow(c->OptionList(), 2);
            EXPECT_EQ(guides.size(), 2u);
            Command(*c, ID_COMBINATION_CLOSE);
        } else if (auto* g = dynamic_cast<CCombinationNumberOptionGuideDlg*>(&d)) {
            guides.push_back(g->SkinCaption());
            auto* text = g->GetDlgItemAs<QPlainTextEdit>(IDC_GUIDE_TEXT);
            auto* box = g->GetDlgItemAs<QCheckBox>(IDC_GUIDE_NOMORE);
            ASSERT_TRUE(text && box);
            EXPECT_EQ(box->text().toStdU16String(), u"번호검증옵션 설명을 다시는 표시하지 않습니다.");
            EXPECT_FALSE(box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton);
            // A refused write shows what is stored: still unticked.
            EXPECT_EQ(box->isChecked(), !failWrite);
            if (guides.size() == 1) {
                EXPECT_EQ(text->toPlainText().toStdU16String(), OptionGuideText(6));
                text->setFocus();
                // Lets pending focus events be handled first; without it the check could pass
                // simply because the focus had not moved yet.
                QCoreApplication::processEvents();
                EXPECT_FALSE(text->hasFocus());
            }
            g->SendCommand(IDC_GUIDE_OK, platform::ui::Notify::Clicked);
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.DoModal();
    // The captions are those of options 6 and 2. The silent tap in between adds no entry.
    EXPECT_EQ(guides, (std::vector<std::u16string>{u"이월수", u"끝자리수합산"}));
}

TEST_F(CombinationScreenTest, ATapOnATickBoxTicksAndSelectsItsRow) {
    bool checked = false;
    seams.OnModal([&](Dialog& d) {
        if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            CCombinationOptionListCtrl* list = c->OptionList();
            // Starts from another row, so that finding row 4 selected afterwards must come from
            // the tap.
            list->SelectItem(1);
            const bool before = list->GetCheck(4);
            // the tick box sits at the row's left edge
            const QRect row = list->GetItemRect(4);
            // The box width depends on the style, so it is asked for: with 16 pixels the click
            // lands 3 + 8 = 11 pixels from the row's left edge.
            const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 3 + box / 2, row.center().y()));
            EXPECT_NE(list->GetCheck(4), before);
            EXPECT_EQ(list->GetSelectedIndex(), 4);
            // Shows that the branch ran; otherwise the test would pass without having checked a
            // tap.
            checked = true;
            Command(*c, ID_COMBINATION_CLOSE);
        } else {
            d.EndDialog(platform::ui::IDCANCEL);  // the option's guide
        }
    });
    CCombinationLottoNumberDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(checked);
}

TEST_F(CombinationScreenTest, HomeScreenOpensTheBoardForTodayOnTheSmallScreen) {
    ScopedScreen screen(1);
    platform::SetFixedNow(1255849200);  // 2009-10-18 07:00 UTC
    // The expected day is worked out from the fixed clock and not written down, because it depends
    // on the time zone: 07:00 UTC is still 17 October at UTC-8.
    SYSTEMTIME local{};
    platform::GetLocalTime(&local);
    std::vector<CalendarDate> opened;
    seams.OnModal([&](Dialog& d) {
        if (auto* main = dynamic_cast<CMainDlg*>(&d)) {
            const MainHitArea a = ScaledHitArea(3, 1);
            const QPoint p((a.left + a.right) / 2, (a.top + a.bottom) / 2);
            // Press and release at the same point make up the tap on the home screen's area.
            main->OnLButtonDown(p);
            main->OnLButtonUp(p);
            EXPECT_TRUE(main->GetMenuBar()->TriggerCommand(ID_FILE_EXIT));
        } else if (auto* c = dynamic_cast<CCombinationLottoNumberDlg*>(&d)) {
            opened.push_back(c->Day());
            TapNumbers(*c, {1, 7, 8, 42, 43, 45});
            EXPECT_EQ(c->Board().Picks(), (NumberArray{1, 7, 8, 42, 43, 45}));
            TapCell(*c, kBoardClearCell);
            EXPECT_EQ(c->Board().PickedCount(), 0);
            Command(*c, ID_COMBINATION_CLOSE);
        }
    });
    CMainDlg main;
    main.DoModal();
    // The fixed time is shared by the whole process, so it is released for the tests that follow.
    platform::SetFixedNow(std::nullopt);
    EXPECT_EQ(opened, std::vector<CalendarDate>{CalendarDate::FromSystemTime(local)});
}
