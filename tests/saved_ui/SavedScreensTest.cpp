// The saved-numbers screens offscreen: the calendar and its day list, the manager's month
// steps, the state pop-up, the search with its progress pop-up, and the details sheet.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QTabBar>

#include "app/ui/CMainDlg.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/KitLayout.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ui/Ui.h"
#include "saved/SavedDay.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"
#include "saved/ui/CLottoCalendarWnd.h"
#include "saved/ui/CLottoInfoManagerDlg.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "support/FailOpen.h"
#include "support/KitSupport.h"
#include "support/SavedFixture.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using namespace platform::ui;

namespace {

// Drives the saved-number screens offscreen through the commands and taps a user would give, and
// checks lists, calendar counts, message boxes and log lines. Day files are written first, then a
// screen is created and sent a command. Modal dialogs go to the handler set with seams.OnModal(),
// which runs inside the call that opened the dialog, so what it collects can be checked as soon as
// that call returns. Message boxes are gathered in seams.boxes. The clock is fixed at this time,
// which makes 19 October 2009 today for every test.
constexpr std::time_t kMonday20091019 = 1255921200;  // 2009-10-19 03:00 UTC

class SavedScreensTest : public InstallTest {
protected:
    void SetUp() override {
        platform::SetFixedNow(kMonday20091019);
        // Gesture 0 makes a press a plain tap, which opens the day. The test of a hold sets its
        // own override later.
        SetGestureOverride([](QWidget*, const QPoint&) { return 0; });
    }
    void TearDown() override {
        // The override and the fixed clock are set through free functions, not on an object of
        // this test, so they are taken back here before another test runs.
        SetGestureOverride(nullptr);
        platform::SetFixedNow(std::nullopt);
    }
    // Gives the index of the cell that shows a day, or -1 when the month on display does not
    // include it. Callers use the result as a cell index unchecked, so they have to ask for a day
    // on display.
    static int CellOf(const CLottoCalendarWnd& calendar, const CalendarDate& day) {
        for (int i = 0; i < kCalendarCells; ++i)
            if (calendar.Cells()[static_cast<std::size_t>(i)] == day) return i;
        return -1;
    }
    // Reads one column from top to bottom, so a single comparison checks the texts, their order
    // and the number of rows.
    static std::vector<std::u16string> Column(const ListCtrl& list, int column) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    UiSeams seams;
};

}  // namespace

TEST_F(SavedScreensTest, TappingADayListsItsSetsAndADeleteChangesTheCounts) {
    const CalendarDate day{2009, 10, 20};
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(2, 1)});
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    CLottoCalendarWnd& calendar = *manager.Calendar();
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 10, 19}));
    // The counts are indexed from 0, so days[19] is the 20th.
    EXPECT_EQ(calendar.Counts().days[19].all, 2);
    EXPECT_EQ(calendar.Counts().days[19].awaiting, 1);

    std::vector<std::u16string> before, after;
    seams.OnModal([&](Dialog& dlg) {
        // The cast shows which dialog was opened. A failing ASSERT in here leaves only the
        // handler; the test body goes on after the tap.
        auto* list = dynamic_cast<CDetailViewUserNumberDlg*>(&dlg);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetDay(), day);
        // Column 1 holds the state and column 0 the numbers; the first is read before the delete,
        // the second after it.
        before = Column(*list->List(), 1);
        list->List()->SetCheck(1, true);
        list->SendCommand(ID_USERNUMBER_DELETE);
        after = Column(*list->List(), 0);
        list->EndDialog(IDCANCEL);
    });
    // The handler above runs during this call, and the call returns once the handler has ended the
    // list.
    calendar.OnLButtonDown(calendar.CellCenter(CellOf(calendar, day)));
    EXPECT_EQ(before, (std::vector<std::u16string>{u"미사용", u"추첨대기"}));
    // Row 1 was ticked, the set starting at 2, so the set starting at 1 is left.
    EXPECT_EQ(after, std::vector<std::u16string>{u"01 02 03 04 05 06"});
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].first,
              u"1개의 번호가 선택되었습니다. 삭제된 번호는 복구할 수 없습니다. 정말로 삭제하시겠습니까?");
    EXPECT_EQ(calendar.GetSelectedDate(), day);
    // The deleted set was the awaiting one, so all goes from 2 to 1 and awaiting from 1 to 0
    // without the calendar being opened again.
    EXPECT_EQ(calendar.Counts().days[19].all, 1);
    EXPECT_EQ(calendar.Counts().days[19].awaiting, 0);
    SaveScreenshot(manager, "saved_calendar");
}

TEST_F(SavedScreensTest, RegisterEndsTheListAndTheCalendarOpensTheCombinationScreen) {
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    CLottoCalendarWnd& calendar = *manager.Calendar();
    std::vector<CalendarDate> combination;
    int lists = 0;
    // One handler serves both dialogs. The day list is answered with "register", which ends it and
    // opens the combination screen; that screen is told apart by its type and handled first.
    seams.OnModal([&](Dialog& dlg) {
        if (auto* screen = dynamic_cast<CCombinationLottoNumberDlg*>(&dlg)) {
            combination.push_back(screen->Day());
            // asked once for another number, then closed
            screen->EndDialog(combination.size() == 1 ? IDREGISTERNUMBER : IDOK);
            return;
        }
        ++lists;
        dlg.SendCommand(ID_USERNUMBER_REGISTER);
    });
    calendar.OnLButtonDown(calendar.CellCenter(CellOf(calendar, {2009, 10, 7})));
    EXPECT_EQ(lists, 1);
    // The first combination screen ends with IDREGISTERNUMBER and is opened again for the same
    // day; the second ends with IDOK and closes the chain. The day list is not shown again in
    // between.
    EXPECT_EQ(combination, (std::vector<CalendarDate>{CalendarDate{2009, 10, 7}, CalendarDate{2009, 10, 7}}));
}

TEST_F(SavedScreensTest, TapsOutsideTheMonthOpenNothingAndAHoldOnlySelects) {
    WriteSavedDay({2009, 10, 5}, {SavedSet(1, 0)});
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    CLottoCalendarWnd& calendar = *manager.Calendar();
    int opened = 0;
    seams.OnModal([&](Dialog& dlg) {
        ++opened;
        dlg.EndDialog(IDCANCEL);
    });
    const CalendarGeometry g = calendar.Geometry();
    calendar.OnLButtonDown(QPoint(10, g.band));                    // top band
    // 1 October 2009 is a Thursday, so a grid that starts on Sunday shows four September days
    // first, and cell 0 is the 27th.
    calendar.OnLButtonDown(calendar.CellCenter(0));                // 27 September
    calendar.OnLButtonDown(QPoint(g.column * 7 + 1, g.band + 5));  // right strip, if any
    EXPECT_EQ(opened, 0);
    // Taps outside the month must also leave the selection where it was, on today.
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 10, 19}));
    // From here on a press is reported as a hold. The same kind of press on a day of the month now
    // moves the selection but opens no list.
    SetGestureOverride([](QWidget*, const QPoint&) { return kGestureContextMenu; });
    calendar.OnLButtonDown(calendar.CellCenter(CellOf(calendar, {2009, 10, 5})));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 10, 5}));
}

TEST_F(SavedScreensTest, MonthStepsKeepAValidSelectedDay) {
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    CLottoCalendarWnd& calendar = *manager.Calendar();
    // the user picks the 31st in the month field
    manager.MonthField()->setDate(QDate(2009, 10, 31));
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 10, 31}));
    // a step shows November with the 30th; the field the program sets is not a user pick
    manager.SendCommand(IDC_MANAGER_NEXT, Notify::Clicked);
    // November has no 31st, so the day is cut to the last one there is, the 30th.
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 11, 30}));
    // The field shows the 1st while the selected day is the 30th. If the calendar took this change
    // for a pick by the user, the selection would jump to the 1st.
    EXPECT_EQ(manager.MonthField()->date(), QDate(2009, 11, 1));
    // 1 November 2009 is a Sunday, so the grid starts with the month itself and no October day
    // comes before it.
    EXPECT_EQ(calendar.Cells()[0], (CalendarDate{2009, 11, 1}));
    manager.SendCommand(IDC_MANAGER_PREV, Notify::Clicked);
    manager.SendCommand(IDC_MANAGER_PREV, Notify::Clicked);
    // Two steps back from 30 November pass 30 October and reach 30 September. The 31st picked at
    // the start is not brought back.
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 9, 30}));
    manager.SendCommand(IDC_MANAGER_TODAY, Notify::Clicked);
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{2009, 10, 19}));
    // nothing before January 1950
    manager.MonthField()->setDate(QDate(1950, 1, 12));
    manager.SendCommand(IDC_MANAGER_PREV, Notify::Clicked);
    EXPECT_EQ(calendar.GetSelectedDate(), (CalendarDate{1950, 1, 12}));
    // A step that went through would have put the field on the first of a month; it still holds
    // the 12th, so the command changed nothing.
    EXPECT_EQ(manager.MonthField()->date(), QDate(1950, 1, 12));
}

TEST_F(SavedScreensTest, StateChangeTouchesOnlyWhatCanChange) {
    const CalendarDate day{2009, 10, 18};
    // The first set is unusable and the second awaits its draw; only the second can take a new
    // state.
    WriteSavedDay(day, {SavedSet(1, 0, 1), SavedSet(2, 1)});
    CDetailViewUserNumberDlg list;
    list.SetDay(day);
    ASSERT_TRUE(list.Create());
    list.List()->SetCheck(0, true);
    list.List()->SetCheck(1, true);
    seams.OnModal([&](Dialog& dlg) {
        auto* state = dynamic_cast<CDetailViewUpdateStatusDlg*>(&dlg);
        ASSERT_NE(state, nullptr);
        // The pop-up starts on "미사용", and the handler confirms it without choosing another entry.
        EXPECT_EQ(dlg.GetDlgItemAs<QComboBox>(IDC_UPDATESTATUS_COMBO)->currentText(), QStringLiteral("미사용"));
        dlg.SendCommand(IDC_UPDATESTATUS_OK, Notify::Clicked);
    });
    list.SendCommand(ID_USERNUMBER_STATE);
    // Both rows were ticked and the question counts both, yet the unusable set keeps its state and
    // only the awaiting one becomes unused.
    EXPECT_EQ(Column(*list.List(), 1), (std::vector<std::u16string>{u"사용불가", u"미사용"}));
    ASSERT_EQ(seams.boxes.size(), 1u);  // only the batch question
    EXPECT_EQ(seams.boxes[0].first, u"2개의 번호가 선택되었습니다. 일괄변경 하시겠습니까?");

    // nothing ticked: every command says so
    seams.boxes.clear();
    // The test clears no ticks itself: the state change above must have left the list without any.
    // A tick still set would lead to a different box or to a dialog.
    for (UINT command : {ID_USERNUMBER_DELETE, ID_USERNUMBER_STATE, ID_USERNUMBER_DETAILS}) list.SendCommand(command);
    ASSERT_EQ(seams.boxes.size(), 3u);
    for (const auto& box : seams.boxes) EXPECT_EQ(box.first, u"선택된 번호가 없습니다.");
}

TEST_F(SavedScreensTest, SearchListsTheResultsAndOpensTheirDetails) {
    UserNumberRecord won = SavedSet(5, 1, 0, 1, 3);
    won.round = 359;
    SetFixedText(won.amount, u"1,234,567원");
    // Seen again on the verify page below: 2 reads "합격", 1 reads "불합격", and the entries left alone
    // read "미검증".
    won.verify[1] = 2;
    won.verify[2] = 1;
    WriteSavedDay({2009, 10, 2}, {SavedSet(1, 0), won});
    WriteSavedDay({2009, 10, 9}, {SavedSet(3, 1, 0, 1, NoRank)});
    CLottoInfoManagerSearchDlg search;
    ASSERT_TRUE(search.Create());
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 1));
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2009, 10, 31));
    // The filter constants serve as indexes into the target box, so the order of its entries has
    // to match them.
    search.GetDlgItemAs<QComboBox>(IDC_SEARCH_TARGET)->setCurrentIndex(StateFilterAll);
    // Filled from the progress pop-up while it is open, since the command returns only after the
    // pop-up has gone.
    std::u16string target;
    seams.OnModal([&](Dialog& dlg) {
        // the progress pop-up ends by itself when its worker is done
        target = dlg.GetDlgItemText(IDC_SEARCHPROC_TARGET);
    });
    install.clearLog();
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    EXPECT_EQ(target, u"검색대상 : 모두");
    // Days ascending, and file order within a day: the two sets of the 2nd come before the one of
    // the 9th.
    EXPECT_EQ(Column(*search.List(), 0),
              (std::vector<std::u16string>{u"01 02 03 04 05 06", u"05 06 07 08 09 10", u"03 04 05 06 07 08"}));
    EXPECT_EQ(Column(*search.List(), 1), (std::vector<std::u16string>{u"미사용", u"3등 당첨", u"미당첨"}));
    EXPECT_NE(install.readLog().find("번호조회처리가 정상 종료되었습니다.\n"), std::string::npos);

    // "당첨" keeps only the won set
    search.GetDlgItemAs<QComboBox>(IDC_SEARCH_TARGET)->setCurrentIndex(StateFilterWon);
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    // A new search replaces the rows of the last one instead of adding to them.
    EXPECT_EQ(Column(*search.List(), 0), std::vector<std::u16string>{u"05 06 07 08 09 10"});

    std::vector<std::u16string> basic, verify;
    // Set only after the second search, because each search opens the progress pop-up as a modal
    // dialog too, and this handler accepts nothing but the details sheet.
    seams.OnModal([&](Dialog& dlg) {
        auto* sheet = dynamic_cast<CLottoNumberPropertySheet*>(&dlg);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetCaption(), u"번호상세보기");
        ASSERT_EQ(sheet->GetPageCount(), 3);  // basic, verify results, past wins
        auto* list = sheet->GetPage(0)->GetDlgItemAs<ListCtrl>(IDC_BASEINFO_LIST);
        ASSERT_NE(list, nullptr);
        basic = Column(*list, 1);
        SaveScreenshot(*sheet, "saved_details_basic");
        ASSERT_TRUE(sheet->SetActivePage(1));
        list = sheet->GetPage(1)->GetDlgItemAs<ListCtrl>(IDC_VERIFYRESULT_LIST);
        ASSERT_NE(list, nullptr);
        verify = Column(*list, 1);
        sheet->SendCommand(ID_NUMBER_DETAILS_CLOSE);
    });
    // Row 0 is the won set, the only row after the filtered search, so the sheet must show that
    // record.
    search.List()->SetCheck(0, true);
    search.SendCommand(ID_SEARCH_DETAILS);
    // Column 1 of the basic page, from top to bottom: the day the set was saved under, then state,
    // round, rank and amount from the record written above.
    EXPECT_EQ(basic, (std::vector<std::u16string>{u"2009년 10월 02일", u"당첨", u"359회차", u"3등", u"1,234,567원"}));
    EXPECT_EQ(verify, (std::vector<std::u16string>{u"미검증", u"합격", u"불합격", u"미검증", u"미검증", u"미검증",
                                                   u"미검증", u"미검증", u"미검증"}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(SavedScreensTest, AnUnreadableDayShowsAFailureInsteadOfAnEmptyList) {
    WriteSavedDay({2009, 10, 2}, {SavedSet(1, 0)});
    WriteSavedDay({2009, 10, 9}, {SavedSet(3, 0)});
    ScopedUnreadable unreadable(DayFilePath({2009, 10, 9}));
    CLottoInfoManagerSearchDlg search;
    ASSERT_TRUE(search.Create());
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 1));
    // The end date is left as the dialog set it; the test needs it to reach the 9th, or the
    // unreadable file would not be met.
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    // The 2nd was read without trouble, but its set is not shown: a partial list would look like a
    // full result.
    EXPECT_EQ(search.List()->GetItemCount(), 0);
    EXPECT_TRUE(search.Results().empty());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].first, u"2009년 10월 09일 저장된 번호를 읽을 수 없습니다.");

    // the day list's details say the same
    CDetailViewUserNumberDlg list;
    list.SetDay({2009, 10, 2});
    ASSERT_TRUE(list.Create());
    // The row is ticked while the list shows the readable 2nd. The day is then changed under it,
    // so the details command has a selection to work on and fails at reading the 9th.
    list.List()->SetCheck(0, true);
    list.SetDay({2009, 10, 9});
    list.SendCommand(ID_USERNUMBER_DETAILS);
    EXPECT_EQ(seams.boxes.back().first, u"2009년 10월 09일 저장된 번호를 읽을 수 없습니다.");

    // and so does the day list of that day itself, once it is open
    seams.boxes.clear();
    CDetailViewUserNumberDlg unreadableDay;
    unreadableDay.SetDay({2009, 10, 9});
    ASSERT_TRUE(unreadableDay.Create());
    // Lets queued events run before the boxes are counted, because the message comes once the list
    // is open and not as a failure of Create(), which succeeds.
    QCoreApplication::processEvents();
    EXPECT_EQ(unreadableDay.List()->GetItemCount(), 0);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].first, u"2009년 10월 09일 저장된 번호를 읽을 수 없습니다.");
}

TEST_F(SavedScreensTest, StoppingTheSearchKeepsTheRowsFoundSoFar) {
    // One set every 97 days: the last lies 29 * 97 = 2813 days after the first, in 1957. The range
    // below runs on to 2050, which leaves a long empty stretch in which the stop can arrive.
    for (int k = 0; k < 30; ++k) WriteSavedDay(CalendarDate{1950, 1, 1}.AddDays(k * 97), {SavedSet(1 + k % 30, 0)});
    CLottoInfoManagerSearchDlg search;
    ASSERT_TRUE(search.Create());
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(1950, 1, 1));
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2050, 12, 31));
    // Only asks for the stop. The search runs beside the pop-up, so how many days it has finished
    // by then differs from run to run.
    seams.OnModal([&](Dialog& dlg) { dlg.SendCommand(IDC_SEARCHPROC_STOP, Notify::Clicked); });
    install.clearLog();
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    // whichever end came first, the rows are exactly the results, in order
    const int rows = search.List()->GetItemCount();
    // An ASSERT, since the loop below uses the row number as an index into Results().
    ASSERT_EQ(static_cast<std::size_t>(rows), search.Results().size());
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(search.List()->GetItemText(i, 0),
                  SetNumbersText(search.Results()[static_cast<std::size_t>(i)].Record()));
        if (i) {
            // Strictly less, because each day here holds a single set.
            EXPECT_LT(search.Results()[i - 1].day, search.Results()[i].day);
        }
    }
    const std::string log = install.readLog();
    // Either the log tells of the stop, with however many rows, or the search was quicker and
    // ended normally; then all 30 sets must be there.
    EXPECT_TRUE(log.find("사용자에 의해 번호조회처리가 종료되었습니다.\n") != std::string::npos ||
                (rows == 30 && log.find("번호조회처리가 정상 종료되었습니다.\n") != std::string::npos))
        << log;
}

TEST_F(SavedScreensTest, TheMainScreenOpensTheManager) {
    install.installShippedHistory();
    InstallShippedSkins(install);
    ASSERT_TRUE(WriteFirstStartSettings());
    // History, skins and settings have to be in place before the main screen is created, which
    // draws on them.
    ASSERT_TRUE(LoadSkinImages());
    CMainDlg main;
    ASSERT_TRUE(main.Create());
    bool managerOpened = false;
    seams.OnModal([&](Dialog& dlg) {
        managerOpened = dynamic_cast<CLottoInfoManagerDlg*>(&dlg) != nullptr;
        dlg.SendCommand(ID_MANAGER_CLOSE);
    });
    // The point is given in base units and multiplied by the screen factor, so the tap hits the
    // same part of the picture at any resolution.
    const int f = Factor();
    main.OnLButtonDown(QPoint(200 * f, 180 * f));
    // The area acts on a press and release at the same place, so both are sent.
    main.OnLButtonUp(QPoint(200 * f, 180 * f));
    EXPECT_TRUE(managerOpened);
}

TEST_F(SavedScreensTest, TheCountLinesOfADayStayApartOnEveryScreen) {
    // Today (the 19th, selected) with all three counts; the 20th awaiting only.
    WriteSavedDay({2009, 10, 19}, {SavedSet(1, 1, 0, 1, 3), SavedSet(2, 1), SavedSet(3, 0)});
    WriteSavedDay({2009, 10, 20}, {SavedSet(4, 1)});
    // The right and bottom edges are outside a box: one ending at x = 20 and one starting at x =
    // 20 touch but do not overlap.
    auto overlap = [](const CellRect& a, const CellRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // What today's cell shows, line by line: the long words in their places where they fit,
    // the short ones run together on the 240-wide and the turned screens.
    const struct {
        int w, h;
        bool stacked;
        // Every line of the cell followed by a bar, so "총3 당1|대1|" is two lines, the first holding
        // two counts.
        const char16_t* today;
    } screens[] = {{240, 320, true, u"총3 당1|대1|"},
                   {480, 640, false, u"당첨 1건|대기 1건|총 3건|"},
                   {480, 800, false, u"당첨 1건|대기 1건|총 3건|"},
                   {640, 480, true, u"총3 당1 대1|"},
                   {800, 480, true, u"총3 당1 대1|"},
                   {320, 240, true, u"대1|총3 당1|"},  // beside the day number, then below it
                   {240, 240, true, u"대1|총3 당1|"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // Set before the manager is created, so that its layout is worked out for this size, and
        // held until the end of the round.
        ScreenScope screen(s.w, s.h);
        CLottoInfoManagerDlg manager;
        ASSERT_TRUE(manager.Create());
        const CLottoCalendarWnd& calendar = *manager.Calendar();
        const CalendarGeometry g = calendar.Geometry();
        const int today = CellOf(calendar, {2009, 10, 19});
        // Runs over all cells, including those of the neighbouring months and days without counts,
        // where the line loop may have nothing to do.
        for (int i = 0; i < kCalendarCells; ++i) {
            const CalendarCellLayout layout = calendar.CellLayout(i);
            EXPECT_EQ(layout.stacked, s.stacked);
            const CellRect c = CalendarCellRect(g, i);
            // The cell without its outline; a line of text may touch this inner edge but not cross
            // it.
            const CellRect inside{c.left + kCalendarOutline, c.top + kCalendarOutline, c.right - kCalendarOutline,
                                  c.bottom - kCalendarOutline};
            for (int k = 0; k < layout.lineCount; ++k) {
                const CellRect& a = layout.lines[static_cast<std::size_t>(k)].box;
                SCOPED_TRACE("cell " + std::to_string(i) + " line " + std::to_string(k));
                EXPECT_GE(a.left, inside.left);
                EXPECT_GE(a.top, inside.top);
                EXPECT_LE(a.right, inside.right);
                EXPECT_LE(a.bottom, inside.bottom);
                EXPECT_FALSE(overlap(a, layout.day));
                if (s.stacked) EXPECT_FALSE(overlap(a, layout.bar));
                // Starts after line k, so each pair of lines is compared once and no line with
                // itself.
                for (int m = k + 1; m < layout.lineCount; ++m)
                    EXPECT_FALSE(overlap(a, layout.lines[static_cast<std::size_t>(m)].box)) << "over line " << m;
            }
        }
        // today keeps its bar over the day number and shows all three counts, in their own
        // places where they fit, run together where they do not
        const CalendarCellLayout day = calendar.CellLayout(today);
        EXPECT_GE(day.bar.bottom, day.day.bottom);
        std::u16string shown;
        for (int k = 0; k < day.lineCount; ++k) shown += day.lines[static_cast<std::size_t>(k)].text + u"|";
        EXPECT_EQ(shown, s.today);
        // The 19th is a Monday, so the 20th is the next cell in the same row. Its one awaiting set
        // counts both as awaiting and in the total.
        const CalendarCellLayout next = calendar.CellLayout(today + 1);
        // the next day shows both its counts
        std::u16string nextShown;
        for (int k = 0; k < next.lineCount; ++k) nextShown += next.lines[static_cast<std::size_t>(k)].text;
        EXPECT_NE(nextShown.find(u"대"), std::u16string::npos) << platform::ToUtf8(nextShown);
        EXPECT_NE(nextShown.find(u"총"), std::u16string::npos) << platform::ToUtf8(nextShown);
        // and every text the calendar paints fits its box
        QImage picture(calendar.size(), QImage::Format_RGB32);
        // The calendar is held as const here, while QWidget::render() is not a const method.
        const_cast<CLottoCalendarWnd&>(calendar).render(&picture);
        for (const kit::ControlPlace& p : kit::ControlPlaces(manager))
            if (p.widget == &calendar) EXPECT_TRUE(p.textFits) << p.clipped.toStdString();
        // Closed before the next size is set, so each round checks a manager built for its own
        // screen.
        manager.DestroyWindow();
    }
}
