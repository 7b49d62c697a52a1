/*
 * Presents, for each filter and for all of them together, how many sets and past draws it keeps.
 * OnInitDialog takes one of three ways: a result given beforehand is shown at once, a non-empty
 * history starts the worker, and with neither the table stays empty. The worker's callback stores
 * its result under m_mutex and posts a message; OnMessage copies the result out and hands it to
 * ShowResult, so the worker never touches a control. SetRequest or SetResult must therefore come
 * before the dialog is opened.
 */
#include "combination/ui/CFilterPowerDlg.h"

#include <QFontInfo>
#include <QLabel>
#include <algorithm>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

constexpr UINT WM_FILTER_POWER_DONE = WM_USER + 190;

// The constant exists for its initialiser, which registers the menu during static initialisation,
// before a dialog can ask CreateMenuBar for it.
const bool kPowerMenu = RegisterMenuResource(IDR_FILTER_POWER_MENU, {Item(u"닫기", ID_FILTER_POWER_CLOSE)});

}  // namespace

// Rows come in filter order with the all-ticked row last, the same order in which the note names
// them. The share of kept sets comes from the row itself, while the share of draws has to be asked
// of the whole result.
std::vector<std::array<std::u16string, 5>> FilterPowerTableRows(const FilterPowerResult& result) {
    std::vector<std::array<std::u16string, 5>> rows;
    auto add = [&](const char16_t* name, const FilterPowerRow& row) {
        rows.push_back({name, DecimalText(row.keptSets), FormatPercent(row.KeptShare()), DecimalText(row.drawsPassed),
                        FormatPercent(result.DrawShare(row))});
    };
    for (int i = 0; i < kVerifyFilterCount; ++i) add(kVerifyFilterNames[i], result.filters[i]);
    add(kAllTickedName, result.allTicked);
    return rows;
}

// The separator is added only when a name is already there, so two hits A and B give the text
// followed by ": A, B". With no hit the string is empty, and OnSize then falls back to the minimum
// note height.
std::u16string FilterPowerNoPowerNote(const FilterPowerResult& result) {
    std::u16string names;
    for (int i = 0; i < kVerifyFilterCount; ++i)
        if (result.NoPower(result.filters[i]))
            names += (names.empty() ? u"" : u", ") + std::u16string(kVerifyFilterNames[i]);
    if (result.NoPower(result.allTicked)) names += (names.empty() ? u"" : u", ") + std::u16string(kAllTickedName);
    return names.empty() ? std::u16string() : std::u16string(kNoPowerText) + u": " + names;
}

CFilterPowerDlg::CFilterPowerDlg(QWidget* parent) : CKRC_ColorDialog(IDD_FILTER_POWER, parent) {
    SetColorSettings(BlueScreenSettings(u"검증필터 효과"));
}

// Stopping cannot be left to the member destructors: m_mutex and m_done are declared after
// m_worker, so they are destroyed before it, and the worker's callback uses both.
CFilterPowerDlg::~CFilterPowerDlg() {
    // The worker posts to this screen: stopped and gone before the screen is.
    if (m_worker) m_worker->Stop();
}

// With f = 1, a title of 20 and a height of 300, the list starts at 24 and is 300 - 24 - 30 - 4 =
// 242 high, ending at 266. The note takes 268 to 298, which leaves two pixels above and below it.
void CFilterPowerDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const int top = m_nTitleHeight + 4 * f;
    // The note grows with the names it lists (every line above the menu bar); the list
    // gives up the room.
    int noteHeight = 30 * f;
    // m_note is null until OnInitDialog creates it; the check lets a size change arrive earlier.
    // The width measured is the one the note is given below, otherwise the line count could
    // differ.
    if (m_note && !m_note->text().isEmpty()) noteHeight = std::max(noteHeight, m_note->heightForWidth(cx - 8 * f));
    MoveDlgItem(IDC_FILTER_POWER_LIST, QRect(2 * f, top, cx - 4 * f, cy - top - noteHeight - 4 * f));
    MoveDlgItem(IDC_FILTER_POWER_NOTE, QRect(4 * f, cy - noteHeight - 2 * f, cx - 8 * f, noteHeight));
}

BOOL CFilterPowerDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_FILTER_POWER_LIST, QRect());
    m_note = CreateControl<QLabel>(IDC_FILTER_POWER_NOTE, QRect());
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    // Five columns across the narrowest screen: one point smaller than the screen's text.
    QFont small = font();
    // QFontInfo reports the pixel size really in use, whereas QFont::pixelSize() is -1 for a font
    // set in points. A size of 16 becomes 14, and 9 stops at the floor of 8.
    small.setPixelSize(std::max(8, QFontInfo(font()).pixelSize() - 2));
    m_list->setFont(small);
    // The five column shares add up to 1.0, so a change to one has to be taken from another.
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExGridLines,
                       {{u"검증필터", 0.29}, {u"통과조합", 0.22}, {u"%", 0.175}, {u"당첨", 0.14}, {u"%", 0.175}});
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!CreateMenuBar(IDR_FILTER_POWER_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_FILTER_POWER_MENU);

    // A given result wins even when a request with a history was set too.
    if (m_given) {
        ShowResult(*m_given);
    } else if (m_request.history && !m_request.history->empty()) {
        SetDlgItemText(IDC_FILTER_POWER_NOTE, kFilterPowerCounting);
        WindowHandle self = GetHandle();
        m_worker = std::make_unique<FilterPowerWorker>([this, self](std::uint64_t serial, const FilterPowerResult& r) {
            {
                // The lock covers only the copy and is released before the message is posted, so
                // the handler does not have to wait for it.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done = r;
            }
            platform::ui::PostMessage(self, WM_FILTER_POWER_DONE, static_cast<WPARAM>(serial));
        });
        m_worker->Request(m_request);
    }
    return TRUE;
}

// Serves both the given and the counted result. The note's text is set before OnSize is called,
// because the note's height is measured from that text.
void CFilterPowerDlg::ShowResult(const FilterPowerResult& result) {
    m_list->DeleteAllItems();
    const auto rows = FilterPowerTableRows(result);
    // The callback returns views into `rows`, not copies, so `rows` has to stay alive until
    // AppendItems is done with them.
    m_list->AppendItems(
        static_cast<int>(rows.size()),
        [&rows](int row, int column) -> std::u16string_view {
            return column < 5 ? std::u16string_view(rows[static_cast<std::size_t>(row)][column]) : std::u16string_view();
        },
        {});
    SetDlgItemText(IDC_FILTER_POWER_NOTE, FilterPowerNoPowerNote(result));
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    m_counted = true;
}

// The posted message carries only the serial; the figures are fetched from m_done. The serial is
// not compared, as the screen makes a single request each time it is initialised.
LRESULT CFilterPowerDlg::OnMessage(const Message& message) {
    if (message.message != WM_FILTER_POWER_DONE) return 0;
    FilterPowerResult r;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        r = m_done;
    }
    ShowResult(r);
    return 0;
}

void CFilterPowerDlg::OnCommand(UINT id, Notify code) {
    if (id == ID_FILTER_POWER_CLOSE) {
        // There is no worker when the result was given or the history was empty. The destructor
        // calls Stop again, which covers the screen ending in another way.
        if (m_worker) m_worker->Stop();
        EndDialog(IDOK);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}
