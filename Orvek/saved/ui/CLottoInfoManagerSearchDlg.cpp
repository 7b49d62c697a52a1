/*
 * Lets the user pick a date range and a draw state, runs the search behind a modal progress pop-up
 * and lists the sets it finds above a spend and win line. Search() takes the job's results into
 * m_results, and the list's rows build their texts from that vector by index, so rows have to go
 * before the vector changes. Details() maps the one ticked row back to the same vector and opens
 * its detail sheet. Placement is left to OnSize, which also runs after a successful search because
 * the summary's height depends on its text.
 */
#include "saved/ui/CLottoInfoManagerSearchDlg.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <algorithm>
#include <QLabel>

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/KitDateField.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/Ledger.h"
#include "saved/MonthCalendar.h"
#include "saved/SavedDay.h"
#include "saved/ui/CLottoNumberPropertySheet.h"

using namespace platform::ui;

namespace {

// Initialised with the file's other static data, so the menu is registered by the time
// OnInitDialog asks for it by id.
const bool kSearchMenu = RegisterMenuResource(IDR_LOTTOINFO_SEARCH_MENU,
                                              {Item(u"닫기", ID_SEARCH_CLOSE), Item(u"상세보기", ID_SEARCH_DETAILS)});

void SetUpPicker(QDateEdit* picker, const QFont& font) {
    // small enough that "yyyy-MM-dd" fits beside the drop-down arrow on the narrow screen
    picker->setFont(FontWithHeight(font, 10 * Factor()));
    // The range comes before the date because QDateEdit keeps a date within its range: a device
    // clock set to 1949 would give 1950-01-01 here.
    picker->setDateRange(QDate(1950, 1, 1), QDate(2050, 12, 31));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    kit::SetUpDateField(picker);
    const CalendarDate today = CalendarToday();
    picker->setDate(QDate(today.year, today.month, today.day));
}

// QDate counts months and days from 1, and SetUpPicker passes CalendarDate fields to it unchanged,
// so neither direction needs an offset.
CalendarDate PickerDate(QDateEdit* picker) {
    const QDate d = picker->date();
    return CalendarDate{d.year(), d.month(), d.day()};
}

}  // namespace

CLottoInfoManagerSearchDlg::~CLottoInfoManagerSearchDlg() {
    // Looked up by id: after the dialog ended its controls are gone.
    if (auto* list = GetDlgItemAs<CKRC_ColorListCtrl>(IDC_SEARCH_LIST)) list->DeleteAllItems();
}

CLottoInfoManagerSearchDlg::CLottoInfoManagerSearchDlg(QWidget* parent)
    : CKRC_ColorDialog(IDD_LOTTOINFO_SEARCH, parent) {
    // The current settings are read first and written back whole, so a field not named here keeps
    // the value the base class gave it.
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, u"번호조회");
    kit::SetBlueTitleBand(s, kit::kLightBackground);
    s.editColors = kit::BlueTextOn(kBkTransparent, kit::kLightBackground);
    s.staticColors = s.editColors;
    SetColorSettings(s);
}

void CLottoInfoManagerSearchDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const QRect area = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    const int h = 20 * f;
    const int top = area.top() + 24 * f;
    QRect listRect = area;
    // The screen's shape decides the layout, not cx and cy, so a client area made lower by other
    // bars does not switch it to the column form.
    if (ScreenSize().width() > ScreenSize().height()) {
        // A turned screen is low: the search's fields in a column at the left, the list
        // beside them the whole height.
        const int x = area.left(), column = 125 * f;
        MoveDlgItem(IDC_SEARCH_RANGE_LABEL, QRect(x, top, column, h));
        MoveDlgItem(IDC_SEARCH_FROM, QRect(x, top + 22 * f, 84 * f, h));
        MoveDlgItem(IDC_SEARCH_TILDE, QRect(x + 86 * f, top + 22 * f, 8 * f, h));
        MoveDlgItem(IDC_SEARCH_TO, QRect(x, top + 44 * f, 84 * f, h));
        MoveDlgItem(IDC_SEARCH_TARGET_LABEL, QRect(x, top + 68 * f, column, h));
        MoveDlgItem(IDC_SEARCH_TARGET, QRect(x, top + 90 * f, column, h));
        MoveDlgItem(IDC_SEARCH_START, QRect(x, top + 114 * f, column, h));
        // At factor 1 the column takes x 5 to 129 and the list starts at 5 + 125 + 5 = 135.
        listRect.setLeft(x + column + 5 * f);
        listRect.setTop(top);
    } else {
        const int row2 = top + 25 * f;
        // The first row uses the full width of a 240-wide screen: at factor 1, 52 + 2 + 84 + 8 +
        // 84 = 230, exactly the area between the two 5-pixel margins. Widening one control means
        // narrowing another.
        int x = area.left();
        // The label as narrow as its text, so each date field shows "yyyy-MM-dd" whole
        // beside its drop-down arrow on the 240-wide screen.
        MoveDlgItem(IDC_SEARCH_RANGE_LABEL, QRect(x, top, 52 * f, h));
        x += 52 * f + 2 * f;
        MoveDlgItem(IDC_SEARCH_FROM, QRect(x, top, 84 * f, h));
        x += 84 * f;
        MoveDlgItem(IDC_SEARCH_TILDE, QRect(x, top, 8 * f, h));
        x += 8 * f;
        MoveDlgItem(IDC_SEARCH_TO, QRect(x, top, 84 * f, h));
        MoveDlgItem(IDC_SEARCH_TARGET_LABEL, QRect(area.left(), row2, 55 * f, h));
        MoveDlgItem(IDC_SEARCH_TARGET, QRect(area.left() + 60 * f, row2, 100 * f, h));
        const int buttonLeft = area.left() + 165 * f;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. On a 240-wide
        // screen at factor 1 the button runs from 170 to 234, 65 pixels wide.
        MoveDlgItem(IDC_SEARCH_START, QRect(buttonLeft, row2, area.right() + 1 - buttonLeft, h));
        listRect.setTop(row2 + h + 5 * f);
    }
    // The spend / win line takes a second line when its sums do not fit on one; the list
    // gives up the room.
    int summaryHeight = 14 * f;
    // Has to follow the branches above, since the wrapped height depends on the list's final
    // width. While the text is empty, as it is when the dialog opens, the line keeps its minimum
    // of 14 units.
    if (auto* summary = GetDlgItemAs<QLabel>(IDC_SEARCH_SUMMARY); summary && !summary->text().isEmpty())
        summaryHeight = std::max(summaryHeight, summary->heightForWidth(listRect.width()));
    // With area.bottom() at 314, factor 1 and a one-line summary, the list ends at 314 - 14 - 2 =
    // 298 and the summary covers 300 to 313.
    listRect.setBottom(area.bottom() - summaryHeight - 2 * f);
    MoveDlgItem(IDC_SEARCH_LIST, listRect);
    MoveDlgItem(IDC_SEARCH_SUMMARY, QRect(listRect.left(), listRect.bottom() + 2 * f, listRect.width(), summaryHeight));
}

// The controls are created with empty rectangles and get their places from the one OnSize call
// below, which therefore has to come after the last CreateControl.
BOOL CLottoInfoManagerSearchDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();
    auto* range = CreateControl<QLabel>(IDC_SEARCH_RANGE_LABEL, QRect());
    range->setText(QStringLiteral("검색범위:"));
    auto* from = CreateControl<QDateEdit>(IDC_SEARCH_FROM, QRect());
    auto* tilde = CreateControl<QLabel>(IDC_SEARCH_TILDE, QRect());
    tilde->setText(QStringLiteral("~"));
    tilde->setAlignment(Qt::AlignCenter);
    auto* to = CreateControl<QDateEdit>(IDC_SEARCH_TO, QRect());
    SetUpPicker(from, font());
    SetUpPicker(to, font());

    auto* target = CreateControl<QLabel>(IDC_SEARCH_TARGET_LABEL, QRect());
    target->setText(QStringLiteral("검색대상:"));
    auto* combo = CreateControl<QComboBox>(IDC_SEARCH_TARGET, QRect());
    // The combo index is itself the filter number: Search() hands currentIndex() to the job
    // unchanged. The items must stay in StateFilterName order, with nothing inserted or sorted.
    for (int i = 0; i < 6; ++i) combo->addItem(Q(StateFilterName(i)));
    combo->setCurrentIndex(0);
    auto* search = CreateControl<CKRC_ColorButton>(IDC_SEARCH_START, QRect());
    search->setText(QStringLiteral("검색"));
    kit::BlueButton(search, font());

    auto* summary = CreateControl<QLabel>(IDC_SEARCH_SUMMARY, QRect());
    summary->setFont(FontWithHeight(font(), 9 * f));
    summary->setAlignment(Qt::AlignCenter);
    summary->setWordWrap(true);
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_SEARCH_LIST, QRect());
    const QRect client = GetClientRect();
    // The list has its real rectangle before its columns are set up as fractions. The two
    // fractions add up to 0.85, so they do not claim the whole width.
    OnSize(client.width(), client.height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExCheckBoxes | kListExGridLines,
                       {{u"번호", 0.55}, {u"추첨상태", 0.30}});

    // the numbers column keeps six two-digit numbers whole on the narrow screen too
    m_list->setFont(FontWithHeight(font(), 10 * f));
    m_list->setFocus();

    m_results.clear();
    // A missing menu is only logged; the dialog still opens, and the search button works without
    // it.
    if (!CreateMenuBar(IDR_LOTTOINFO_SEARCH_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_LOTTOINFO_SEARCH_MENU);
    return TRUE;
}

void CLottoInfoManagerSearchDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case IDC_SEARCH_START: Search(); return;
    case ID_SEARCH_DETAILS: Details(); return;
    case ID_SEARCH_CLOSE: EndDialog(IDCANCEL); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CLottoInfoManagerSearchDlg::Search() {
    // Rows first, results second: the existing rows read their texts from m_results, so clearing
    // the vector while they still exist would let a repaint index past its end.
    m_list->DeleteAllItems();
    m_results.clear();
    GetDlgItemAs<QLabel>(IDC_SEARCH_SUMMARY)->clear();
    CLottoInfoSearchProcDlg progress(this);
    progress.SetSearch(PickerDate(GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)),
                       PickerDate(GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)),
                       GetDlgItemAs<QComboBox>(IDC_SEARCH_TARGET)->currentIndex());
    progress.DoModal();
    // The job is read only after this call. The pop-up owns the job and is a local object, so
    // everything needed from it must be taken before this method returns.
    progress.FinishJob();
    // The worker has ended here; its results are this screen's rows.
    if (progress.Job().End() == JobEnd::Failed) {
        // Only a failed job leaves here, with the list, the results and the summary still empty
        // from the clearing above. A search ended with "중지" carries on below and shows the rows
        // found up to then.
        ShowMessageBox(DayReadFailedMessage(progress.Job().FailedDay()), MessageBoxNotice);
        return;
    }
    m_results = progress.Job().Results();
    // Every row in one call, its texts made only when the row is shown: tens of thousands
    // of rows are laid out once and build no texts up front. The results stay as they are
    // while the rows exist.
    m_list->AppendItemsOnDemand(
        static_cast<int>(m_results.size()),
        [this](int row, int column) {
            // Runs whenever a row's text is wanted, long after Search() has returned, which is why
            // it captures this and no local variable.
            const SavedSearchHit& hit = m_results[static_cast<std::size_t>(row)];
            std::u16string text;
            if (column == 0) AppendSixNumbersText(text, hit.numbers);
            else text = DrawStateText(hit.Record());
            return text;
        },
        {});
    GetDlgItemAs<QLabel>(IDC_SEARCH_SUMMARY)->setText(Q(LedgerSummaryText(SumLedger(m_results))));
    // The new summary may need two lines where the old one needed one, or the reverse, so the list
    // and the summary are placed again for the same client size.
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
}

// Works on the check boxes, not on the highlighted row, and needs exactly one tick. With rows 2
// and 5 ticked, the message reports 2 chosen sets and nothing opens.
void CLottoInfoManagerSearchDlg::Details() {
    std::vector<int> ticked;
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        if (m_list->GetCheck(i)) ticked.push_back(i);
    if (ticked.empty()) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    if (ticked.size() > 1) {
        ShowMessageBox(DecimalText(static_cast<long long>(ticked.size())) +
                           u"개의 번호가 선택되었습니다. 상세보기를 원하는 번호를 하나만 선택해주세요.",
                       MessageBoxNotice);
        return;
    }
    // A row number is a valid index into m_results only while both have the same length; if they
    // differ, nothing is opened.
    if (m_results.size() != static_cast<std::size_t>(m_list->GetItemCount())) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    ShowSavedSetDetails(m_results[static_cast<std::size_t>(ticked.back())].Record());
}

CLottoInfoSearchProcDlg::CLottoInfoSearchProcDlg(QWidget* parent)
    : CLottoInfoSearchProcDlg(parent, std::make_unique<SavedSearchJob>()) {}

// The base class and m_job take the job's address before OwnJob receives the pointer. Moving a
// unique_ptr hands over ownership without moving the object, so both stay valid. The reference
// must not be used once the owner has released the job.
CLottoInfoSearchProcDlg::CLottoInfoSearchProcDlg(QWidget* parent, std::unique_ptr<SavedSearchJob> job)
    : CKRC_JobProgressDlg(IDD_LOTTOINFO_SEARCHPROC, job.get(), parent), m_job(*job) {
    OwnJob(std::move(job));
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = 0;
    s.decoration = kDecorationBorder;
    s.borderColor = kit::kBlue;
    s.borderWidth = Factor();
    s.backColor = kit::kBackground;
    s.staticColors = kit::BlueTextOn(kBkTransparent, kit::kBackground);
    SetColorSettings(s);
    SetPopupSize(DialogUnitsToPixels(125, 39));
}

// Call this before the pop-up runs: CreateJobControls writes the filter's name into the target
// line once, and a later change would not show there.
void CLottoInfoSearchProcDlg::SetSearch(const CalendarDate& from, const CalendarDate& to, int filter) {
    m_job.SetRange(from, to);
    m_job.SetFilter(filter);
}

void CLottoInfoSearchProcDlg::CreateJobControls() {
    const QSize size = GetPopupSize();
    const int f = Factor();
    auto* day = CreateControl<QLabel>(IDC_SEARCHPROC_DAY, QRect(6 * f, 5 * f, size.width() - 12 * f, 14 * f));
    day->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label ends at width - 54 units and the stop button starts at width - 50, so 4 units stay
    // free between them. A wider label would run under the button.
    CreateControl<QLabel>(IDC_SEARCHPROC_TARGET, QRect(6 * f, 26 * f, size.width() - 60 * f, 14 * f));
    auto* stop =
        CreateControl<CKRC_ColorButton>(IDC_SEARCHPROC_STOP, QRect(size.width() - 50 * f, 22 * f, 44 * f, 20 * f));
    stop->setText(QStringLiteral("중지"));
    kit::BlueButton(stop, font());
    CenterWindow();

    SetDlgItemText(IDC_SEARCHPROC_DAY, u"");
    SetDlgItemText(IDC_SEARCHPROC_TARGET, u"검색대상 : " + StateFilterName(m_job.Filter()));
    ShowTextLine(0, IDC_SEARCHPROC_DAY);
    SetStopButton(stop);
    // A day is read in microseconds: shown every day, the line would cost the screen more
    // than the search itself. A few times a second is what an eye can follow.
    SetTextInterval(std::chrono::milliseconds(50));
}
