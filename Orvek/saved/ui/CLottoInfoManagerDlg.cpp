/*
 * Runs the manager window: a month field and three buttons over the calendar, and a menu for
 * searching, registering tickets and moving sets to and from CSV files. The date selected in the
 * calendar is the state that stepping, export and import start from. Show sets the field, the
 * month and the selection together, while MonthFieldChanged goes the other way, from the field to
 * the calendar, and m_settingField keeps the first from setting off the second. The calendar is
 * made in OnInitDialog and deleted in DestroyWindow or the destructor.
 */
#include "saved/ui/CLottoInfoManagerDlg.h"

#include <QCalendarWidget>
#include <QDateEdit>

#include <fstream>
#include <sstream>

#include "app/ButtonPictures.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "platform/QrImage.h"
#include "saved/SavedCsv.h"
#include "saved/SavedDay.h"
#include "saved/ui/CTicketRegisterDlg.h"
#include "saved/ui/FileChooser.h"

#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/KitDateField.h"
#include "controls/CKRC_ColorButton.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/MonthCalendar.h"
#include "saved/ui/CLottoCalendarWnd.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"

using namespace platform::ui;

namespace {

const bool kManagerMenu = RegisterMenuResource(
    IDR_LOTTOINFO_MANAGER_MENU,
    {Item(u"닫기", ID_MANAGER_CLOSE), Item(u"번호조회", ID_MANAGER_SEARCH),
     Popup(u"티켓", {Item(u"티켓등록", ID_MANAGER_TICKET), Separator(), Item(u"CSV 내보내기", ID_MANAGER_EXPORT),
                     Item(u"CSV 가져오기", ID_MANAGER_IMPORT)})});

QDate ToQDate(const CalendarDate& d) { return QDate(d.year, d.month, d.day); }
CalendarDate FromQDate(const QDate& d) { return CalendarDate{d.year(), d.month(), d.day()}; }

}  // namespace

void RegisterManagerIcons() {
    // The initialiser of a local static runs once, so later windows do not register the pictures
    // again.
    static const bool done = [] {
        RegisterSkinButtonPicture(IDI_MANAGER_PREV_QVGA, kManagerPrevQvgaPicture);
        RegisterSkinButtonPicture(IDI_MANAGER_PREV_VGA, kManagerPrevVgaPicture);
        RegisterSkinButtonPicture(IDI_MANAGER_TODAY_QVGA, kManagerTodayQvgaPicture);
        RegisterSkinButtonPicture(IDI_MANAGER_TODAY_VGA, kManagerTodayVgaPicture);
        RegisterSkinButtonPicture(IDI_MANAGER_NEXT_QVGA, kManagerNextQvgaPicture);
        RegisterSkinButtonPicture(IDI_MANAGER_NEXT_VGA, kManagerNextVgaPicture);
        return true;
    }();
    (void)done;
}

CLottoInfoManagerDlg::CLottoInfoManagerDlg(QWidget* parent) : CKRC_ColorDialog(IDD_LOTTOINFO_MANAGER, parent) {
    SetCaption(u"Orvek");
    RegisterManagerIcons();
}

void CLottoInfoManagerDlg::OnSize(int cx, int cy) {
    // The month buttons keep to the right edge and the calendar fills the client area.
    const int f = Factor();
    // Buttons of 20 units stand 25 apart, which leaves gaps of 5: on a client 240 wide at factor 1
    // they start at 220, 195 and 170.
    MoveDlgItem(IDC_MANAGER_NEXT, QRect(cx - 20 * f, 0, 20 * f, 20 * f));
    MoveDlgItem(IDC_MANAGER_TODAY, QRect(cx - 45 * f, 0, 20 * f, 20 * f));
    MoveDlgItem(IDC_MANAGER_PREV, QRect(cx - 70 * f, 0, 20 * f, 20 * f));
    // The pointer is null before OnInitDialog creates the calendar and after DestroyWindow, so a
    // resize at such a time must skip it.
    if (m_calendar) m_calendar->setGeometry(0, 0, cx, cy);
}

BOOL CLottoInfoManagerDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();
    const QRect client = GetClientRect();
    // QRect::right() is the last column inside, 239 for a width of 240, so 1 is added to get the
    // edge that OnSize calls cx.
    const int right = client.right() + 1;

    m_month = CreateControl<QDateEdit>(IDC_MANAGER_MONTH, QRect(0, 0, 100 * f, 20 * f));
    m_month->setDateRange(QDate(1950, 1, 1), QDate(2050, 12, 31));
    m_month->setDisplayFormat(QStringLiteral("yyyy년 MM월"));
    kit::SetUpDateField(m_month);
    // small enough that "yyyy년 MM월" fits beside the drop-down arrow on the narrow screen
    m_month->setFont(FontWithHeight(font(), 11 * f));

    struct {
        UINT id;
        int x;
        UINT icons[2];
    } buttons[3] = {
        {IDC_MANAGER_NEXT, right - 20 * f, {IDI_MANAGER_NEXT_QVGA, IDI_MANAGER_NEXT_VGA}},
        {IDC_MANAGER_TODAY, right - 45 * f, {IDI_MANAGER_TODAY_QVGA, IDI_MANAGER_TODAY_VGA}},
        {IDC_MANAGER_PREV, right - 70 * f, {IDI_MANAGER_PREV_QVGA, IDI_MANAGER_PREV_VGA}},
    };
    for (const auto& b : buttons) {
        auto* button = CreateControl<CKRC_ColorButton>(b.id, QRect(b.x, 0, 20 * f, 20 * f));
        button->SetFaceColor(kit::kBlue);
        button->SetIcon(b.icons[f == 2 ? 1 : 0], 20 * f, 20 * f);
    }

    // Does nothing the first time; if the same window is initialised again, it frees the earlier
    // calendar.
    delete m_calendar;
    m_calendar = new CLottoCalendarWnd();
    m_calendar->Create(this, IDC_MANAGER_CALENDAR);
    m_calendar->setGeometry(client);
    m_calendar->lower();  // the month controls lie over its top band
    OnSize(client.width(), client.height());
    // The calendar takes the focus, so the month field does not open with its year selected.
    m_calendar->setFocusPolicy(Qt::StrongFocus);
    m_calendar->setFocus();
    // Create has loaded this month already; going through SetMonthField keeps the change of the
    // field from reading the counts a second time.
    SetMonthField(CalendarDate{m_calendar->GetSelectedDate().year, m_calendar->GetSelectedDate().month, 1});

    if (!CreateMenuBar(IDR_LOTTOINFO_MANAGER_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_LOTTOINFO_MANAGER_MENU);
    return TRUE;
}

// DestroyWindow sets the pointer to null, so the calendar is not deleted twice when both run.
CLottoInfoManagerDlg::~CLottoInfoManagerDlg() { delete m_calendar; }

void CLottoInfoManagerDlg::DestroyWindow() {
    // The calendar lives exactly as long as the window.
    delete m_calendar;
    m_calendar = nullptr;
    CKRC_ColorDialog::DestroyWindow();
}

void CLottoInfoManagerDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case IDC_MANAGER_PREV: StepMonth(-1); return;
    case IDC_MANAGER_NEXT: StepMonth(1); return;
    case IDC_MANAGER_TODAY: Today(); return;
    case IDC_MANAGER_MONTH:
        if (code == Notify::DateChange && !m_settingField) MonthFieldChanged();
        return;
    case ID_MANAGER_SEARCH: {
        CLottoInfoManagerSearchDlg search(this);
        search.DoModal();
        return;
    }
    case ID_MANAGER_TICKET: RegisterTicket(); return;
    case ID_MANAGER_EXPORT: ExportMonth(); return;
    case ID_MANAGER_IMPORT: Import(); return;
    case ID_MANAGER_CLOSE: EndDialog(IDCANCEL); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CLottoInfoManagerDlg::SetMonthField(const CalendarDate& date) {
    // Setting the date from code reports a change just as the user's own choice does. The report
    // comes before setDate returns, so the flag needs to cover this one call.
    m_settingField = true;
    m_month->setDate(ToQDate(date));
    m_settingField = false;
}

// SetMonth reads the counts again even when the month stays the same, which RegisterTicket and
// Import rely on. The new selection is in place before the queued paint runs, so no further update
// is needed.
void CLottoInfoManagerDlg::Show(const CalendarDate& selected) {
    const CalendarDate first{selected.year, selected.month, 1};
    SetMonthField(first);
    m_calendar->SetMonth(first);
    m_calendar->SetSelectedDate(selected);
}

void CLottoInfoManagerDlg::StepMonth(int delta) {
    bool moved = false;
    const CalendarDate next = StepCalendarMonth(m_calendar->GetSelectedDate(), delta, &moved);
    // When the step is refused, the field, the calendar and the selection stay as they are.
    if (moved) Show(next);
}

void CLottoInfoManagerDlg::Today() { Show(CalendarToday()); }

// The whole picked date becomes the selection, day included, while the calendar is given the first
// of its month. The field is not written back.
void CLottoInfoManagerDlg::MonthFieldChanged() {
    const CalendarDate picked = ClampToCalendarRange(FromQDate(m_month->date()));
    m_calendar->SetMonth(CalendarDate{picked.year, picked.month, 1});
    m_calendar->SetSelectedDate(picked);
    m_calendar->update();
}

void CLottoInfoManagerDlg::RegisterTicket() {
    CTicketRegisterDlg dlg(this);
    // The calendar shows the ticket's day, whose counts have changed.
    if (dlg.DoModal() == IDOK) Show(dlg.SavedDay());
}

void CLottoInfoManagerDlg::ExportMonth() {
    // The export covers the whole month of the selected day: 10 February 2024 gives 1 to 29
    // February.
    const CalendarDate shown = m_calendar->GetSelectedDate();
    const CalendarDate from{shown.year, shown.month, 1};
    const CalendarDate to{shown.year, shown.month, CalendarDate::DaysInMonth(shown.year, shown.month)};
    std::string csv;
    CalendarDate failed;
    // The sets are gathered before a file is chosen, so a day that cannot be read does not cost an
    // existing file its contents.
    if (!ExportSavedSets(from, to, &csv, &failed)) {
        ShowMessageBox(DayReadFailedMessage(failed), MessageBoxNotice);
        return;
    }
    const std::string path = ChooseFile(this, FileChooserKind::CsvSave);
    if (path.empty()) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    out.close();
    // Tested after close(), which flushes what is left: a failed open, write or flush each leaves
    // the stream in a failed state.
    if (!out) {
        ShowMessageBox(u"CSV 파일을 쓰지 못했습니다.", MessageBoxNotice);
        return;
    }
    ShowMessageBox(DecimalText(shown.year) + u"년 " + DecimalText(shown.month) + u"월의 번호를 내보냈습니다.",
                   MessageBoxNotice);
}

void CLottoInfoManagerDlg::Import() {
    const std::string path = ChooseFile(this, FileChooserKind::CsvOpen);
    if (path.empty()) return;
    std::u16string error;
    int sets = 0;
    const bool ok = ImportSavedSetsFile(path, false, &error, &sets);
    // The selection stays the same; this is for the counts, which the imported sets may have
    // changed.
    if (ok) Show(m_calendar->GetSelectedDate());
    ShowMessageBox(ok ? DecimalText(sets) + u"개의 번호를 가져왔습니다." : error, MessageBoxNotice);
}

void ShowSavedNumbersManager() {
    CLottoInfoManagerDlg dlg;
    dlg.DoModal();
}
