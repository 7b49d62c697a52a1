/*
 * Lets the user pick the update source and method, and checks in the background whether that
 * source has new rounds. OnInitDialog builds and fills the controls, then ShowCheck starts the
 * job; the job's end is posted back as a message, and OnMessage stores and shows the answer.
 * m_checking tells a live check from a stopped one, and m_source and m_check hold the source asked
 * and its answer, which StartUpdate hands on. A new server choice must be written to the settings
 * before ShowCheck, which reads the source from there.
 */
#include "update/ui/CUpdateDlg.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QThread>

#include "base/Globals.h"
#include "base/Settings.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "update/UpdateSources.h"
#include "update/ui/UpdateOnScreen.h"

using namespace platform::ui;

namespace {

// The check job has ended (posted from its worker).
constexpr UINT WM_UPDATE_CHECKED = WM_USER + 3101;

// Initialising this constant registers the menu that CreateMenuBar later looks up by
// IDR_UPDATE_MENU.
const bool kUpdateMenu =
    RegisterMenuResource(IDR_UPDATE_MENU, {Item(u"닫기", ID_UPDATE_CLOSE), Item(u"업데이트", ID_UPDATE_START)});

// A read that fails logs its line and selects `unread`.
int ReadSelection(const setting::DwordSetting& choice, int unread) {
    DWORD value = 0;
    if (!TryReadRegDword(choice, &value)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, choice.name);
        return unread;
    }
    // A stored value above 0x7FFFFFFF turns negative here, which is why the server choice is
    // tested at both ends of its range.
    return static_cast<int>(value);
}

// The label shows a line break of the program's texts ("\r\n") as one.
std::u16string DisplayText(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    // Dropping each '\r' turns "A\r\nB" into "A\nB"; a '\r' without a '\n' vanishes too.
    for (char16_t c : text)
        if (c != u'\r') out.push_back(c);
    return out;
}

}  // namespace

std::u16string UpdateMethodDescription(DWORD method) {
    // Any value but 0 counts as manual, matching the index chosen in OnInitDialog: a stored 7
    // selects entry 1 and shows the manual text.
    if (method == 0)
        return u"-오르벡실행시 새로운 로또당첨번호가 있을 경우 자동으로 업데이트를 실시합니다. 자동으로 인터넷에 "
               u"연결이 될 수 "
               u"있습니다.";
    return u"-사용자가 업데이트시작버튼을 선택했을 경우만 업데이트를 실시합니다.";
}

CUpdateDlg::CUpdateDlg(QWidget* parent) : CKRC_ColorDialog(IDD_UPDATE, parent) {
    SetColorSettings(BlueScreenSettings(u"오르벡업데이트"));
}

CUpdateDlg::~CUpdateDlg() {
    // The job reports to this object: its worker must be gone while the object is whole.
    StopCheck();
}

BOOL CUpdateDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    // Kept before ShowCheck starts the job, because OnJobEnd posts to this handle.
    m_handle = GetHandle();
    CreateControl<QLabel>(IDC_UPDATE_INFO_CAPTION, QRect())->setText(QStringLiteral("업데이트정보 : "));
    auto* infoText = CreateControl<QLabel>(IDC_UPDATE_INFO, QRect());
    infoText->setWordWrap(true);
    infoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetDlgItemText(IDC_UPDATE_INFO, u"업데이트정보를 확인할 수 없습니다.");
    CreateControl<QGroupBox>(IDC_UPDATE_OPTIONS, QRect())->setTitle(QStringLiteral("업데이트옵션"));
    CreateControl<QLabel>(IDC_UPDATE_SERVER_CAPTION, QRect())->setText(QStringLiteral("● 업데이트서버 : "));
    auto* server = CreateControl<QComboBox>(IDC_UPDATE_SERVER, QRect());
    CreateControl<QLabel>(IDC_UPDATE_METHOD_CAPTION, QRect())->setText(QStringLiteral("● 업데이트방법 : "));
    auto* method = CreateControl<QComboBox>(IDC_UPDATE_METHOD, QRect());
    auto* description = CreateControl<QLabel>(IDC_UPDATE_METHOD_TEXT, QRect());
    const QRect client = GetClientRect();
    // The controls were created with empty rectangles; this call places them, so it has to follow
    // the last CreateControl.
    OnSize(client.width(), client.height());
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    method->addItem(QStringLiteral("자동업데이트"));
    method->addItem(QStringLiteral("수동업데이트"));
    // An unreadable method is manual: the start-up never updates by itself then, so the
    // screen must not claim "자동업데이트".
    const int methodIndex = ReadSelection(setting::kUpdateMethod, 1);
    method->setCurrentIndex(methodIndex == 0 ? 0 : 1);
    SetDlgItemText(IDC_UPDATE_METHOD_TEXT, UpdateMethodDescription(static_cast<DWORD>(methodIndex)));
    server->addItem(QStringLiteral("제1서버(권장)"));
    server->addItem(QStringLiteral("제2서버"));
    server->addItem(QStringLiteral("공식결과(직접)"));
    const int chosen = ReadSelection(setting::kUpdateServer, 0);
    // A negative value or one above UpdateSourceDirect shows the first server instead of leaving
    // the box without a valid entry.
    server->setCurrentIndex(chosen >= 0 && chosen <= UpdateSourceDirect ? chosen : 0);

    ShowCheck();
    if (!CreateMenuBar(IDR_UPDATE_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_UPDATE_MENU);
    return TRUE;
}

// Stacks caption, info text and options group from the top, the group taking the remaining height.
// QRect::bottom() is the last row inside a rectangle, hence the "+ 1" before each next block: at
// factor 1 the caption covers rows 29 to 48 and the info text starts at 49.
void CUpdateDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const QRect area = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    const QRect caption(area.left(), area.top() + 24 * f, area.width(), 20 * f);
    const QRect info(area.left(), caption.bottom() + 1, area.width(), 55 * f);
    const QRect group(area.left(), info.bottom() + 1 + 5 * f, area.width(), area.bottom() - info.bottom() - 5 * f);
    MoveDlgItem(IDC_UPDATE_INFO_CAPTION, caption);
    MoveDlgItem(IDC_UPDATE_INFO, info);
    MoveDlgItem(IDC_UPDATE_OPTIONS, group);
    const QRect inner = group.adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    // The captions get the left half less a gap of 5 units; the boxes get the rest, including the
    // odd pixel of an odd width.
    const int half = inner.width() / 2;
    const QRect serverRow(inner.left(), group.top() + 15 * f, inner.width(), 20 * f);
    const QRect methodRow(inner.left(), serverRow.bottom() + 1 + 10 * f, inner.width(), 20 * f);
    MoveDlgItem(IDC_UPDATE_SERVER_CAPTION, QRect(serverRow.left(), serverRow.top(), half - 5 * f, serverRow.height()));
    MoveDlgItem(IDC_UPDATE_SERVER,
                QRect(serverRow.left() + half, serverRow.top(), inner.width() - half, serverRow.height()));
    MoveDlgItem(IDC_UPDATE_METHOD_CAPTION, QRect(methodRow.left(), methodRow.top(), half - 5 * f, methodRow.height()));
    MoveDlgItem(IDC_UPDATE_METHOD,
                QRect(methodRow.left() + half, methodRow.top(), inner.width() - half, methodRow.height()));
    // the description takes what is left of the group, at most its 55 units
    const int descriptionTop = methodRow.bottom() + 1 + 5 * f;
    // At factor 1 the description starts at row 179. A client height of 268 puts the group's
    // bottom at 262, leaving 81 rows, so the full 55 are used; a height of 200 leaves 194 - 2 -
    // 179 = 13; a height of 180 would give -7, which becomes 0.
    const int descriptionHeight = std::max(0, std::min(55 * f, group.bottom() - 2 * f - descriptionTop));
    MoveDlgItem(IDC_UPDATE_METHOD_TEXT, QRect(inner.left(), descriptionTop, inner.width(), descriptionHeight));
}

void CUpdateDlg::DestroyWindow() {
    // The worker posts to this window, so it is ended before the base class takes the window down.
    StopCheck();
    CKRC_ColorDialog::DestroyWindow();
}

void CUpdateDlg::StopCheck() {
    // The stop abandons the page under way, so this wait is short.
    m_checkJob.RequestStop();
    // Joining without the request above would hold the screen until the whole check had run.
    m_checkJob.Join();
    // An end notice of the stopped job may still be queued; with the flag down OnMessage drops it.
    m_checking = false;
}

void CUpdateDlg::ShowCheck() {
    StopCheck();
    // Until the new answer, "업데이트" has no rounds to fetch.
    m_check = UpdateCheck();
    // The source the user has chosen on this screen, as the hive keeps it.
    m_source = StoredSourceChoice();
    // The job has to know its source before Start.
    m_checkJob.SetSource(m_source);
    SetDlgItemText(IDC_UPDATE_INFO, kUpdateCheckingText);
    // A worker that finishes before Start returns loses nothing: its notice is posted, so
    // OnMessage handles it after this assignment. A job that fails to start leaves the flag false,
    // and the failure text goes up at once.
    m_checking = m_checkJob.Start(this);
    if (!m_checking) SetDlgItemText(IDC_UPDATE_INFO, CheckResultText(CheckFailed, 0, 0, {}));
}

// The result arrives as a message on this thread, so the wait must pump events; sleeping alone
// would never see it. The limit is tested between turns, so a slow handler can overrun it, and a
// limit of 0 just reports the current state.
bool CUpdateDlg::WaitForCheck(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_checking && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_checking) QThread::msleep(2);
    }
    return !m_checking;
}

// Only posts, leaving members and controls to OnMessage; the outcome is read there from
// m_checkJob.End(), so the argument is unused.
void CUpdateDlg::OnJobEnd(JobEnd) { platform::ui::PostMessage(m_handle, WM_UPDATE_CHECKED); }

LRESULT CUpdateDlg::OnMessage(const Message& message) {
    if (message.message != WM_UPDATE_CHECKED) return CKRC_ColorDialog::OnMessage(message);
    // The end of a check that was stopped for a newer one arrives while the newer one runs
    // (or after its result is shown): it says nothing.
    if (!m_checking || m_checkJob.End() == JobEnd::None) return 0;
    // The worker must have ended before its result is read below.
    m_checkJob.Join();
    m_checking = false;
    if (m_checkJob.End() != JobEnd::Done) return 0;
    m_check = m_checkJob.Result();
    const std::u16string date =
        m_check.result == CheckUpToDate ? ReadRegText(setting::kCurLotteryDate) : std::u16string();
    SetDlgItemText(IDC_UPDATE_INFO, DisplayText(CheckResultText(m_check.result, m_check.newest, m_check.device, date)));
    return 0;
}

void CUpdateDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_UPDATE_CLOSE: EndDialog(IDOK); return;
    case ID_UPDATE_START: StartUpdate(); return;
    case IDC_UPDATE_SERVER:
        if (code == Notify::SelChange) OnServerChanged();
        return;
    case IDC_UPDATE_METHOD:
        if (code == Notify::SelChange) OnMethodChanged();
        return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CUpdateDlg::OnServerChanged() {
    const int index = GetDlgItemAs<QComboBox>(IDC_UPDATE_SERVER)->currentIndex();
    // The index itself is stored, so the order of the addItem calls in OnInitDialog fixes what
    // saved values mean; the same holds for the method.
    WriteRegDword(setting::kUpdateServer, static_cast<DWORD>(index));
    ShowCheck();
}

void CUpdateDlg::OnMethodChanged() {
    const int index = GetDlgItemAs<QComboBox>(IDC_UPDATE_METHOD)->currentIndex();
    WriteRegDword(setting::kUpdateMethod, static_cast<DWORD>(index));
    SetDlgItemText(IDC_UPDATE_METHOD_TEXT, UpdateMethodDescription(static_cast<DWORD>(index)));
}

void CUpdateDlg::StartUpdate() {
    if (m_check.result != CheckNewRounds) return;
    // Passes the source that gave m_check, so the rounds are fetched where they were found; the
    // callback lets the update sequence ask for a fresh check.
    RunUpdateOnScreen(this, m_source, m_check, [this] { ShowCheck(); });
}
