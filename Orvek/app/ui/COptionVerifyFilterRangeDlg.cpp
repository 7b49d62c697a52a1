#include "app/ui/COptionVerifyFilterRangeDlg.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "combination/CombinationSettings.h"
#include "combination/ui/CFilterPowerDlg.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_EditEx.h"
#include "controls/CKRC_SpinButtonCtrlEx.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "store/DrawFiles.h"

using namespace platform::ui;

namespace {

const bool kRangeMenu = RegisterMenuResource(
    IDR_FILTER_RANGE_MENU, {Item(u"닫기", ID_FILTER_RANGE_CLOSE), Item(u"설정저장", ID_FILTER_RANGE_SAVE),
                            Item(u"필터효과", ID_FILTER_RANGE_POWER)});

constexpr UINT WM_RANGE_POWER_DONE = WM_USER + 124;

}  // namespace

COptionVerifyFilterRangeDlg::COptionVerifyFilterRangeDlg(QWidget* parent) : CKRC_ColorDialog(IDD_FILTER_RANGE, parent) {
    ColorDialogSettings s = BlueScreenSettings(u"검증필터 설정");
    s.buttonColors = s.staticColors;
    s.editColors = kit::BlueTextOn(2, kit::kLightBackground);
    SetColorSettings(s);
}

void COptionVerifyFilterRangeDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const int insetWidth = cx - 10 * f;
    MoveDlgItem(IDC_RANGE_SELECT_GROUP, QRect(0, 26 * f, cx, cy - 26 * f));
    MoveDlgItem(IDC_RANGE_VALUE_GROUP, QRect(0, 73 * f, cx, cy - 73 * f));
    MoveDlgItem(IDC_RANGE_FILTER_LIST, QRect(5 * f, 46 * f, insetWidth, 20 * f));
    const QSize resetSize(Scale(50), Scale(20));
    const QRect reset(QPoint(cx - 5 * f - resetSize.width(), cy - 5 * f - resetSize.height()), resetSize);
    MoveDlgItem(IDC_RANGE_RESET, reset);
    // The value row sits at 173 and the power line 3 below it. A low client (turned or
    // square screen) has no room below the row: the row moves up as far as the reset
    // button needs, the guide ends above it, and the power line goes to the bottom row,
    // left of the reset button. A line too wide for that gets the full height beside the
    // button, from the value row to the bottom edge: two lines of the dialog font.
    const bool low = reset.top() - 2 * f - (173 + 23 + 24) * f < 0;
    const int row = low ? std::max(93 * f + 40 * f, std::min(173 * f, reset.top() - 3 * f - 20 * f)) : 173 * f;
    MoveDlgItem(IDC_RANGE_GUIDE, QRect(5 * f, 93 * f, insetWidth, row - 93 * f));
    MoveDlgItem(IDC_RANGE_PLUSMINUS, QRect(5 * f, row, 15 * f, 20 * f));
    MoveDlgItem(IDC_RANGE_FIRST, QRect(20 * f, row, 60 * f, 20 * f));
    MoveDlgItem(IDC_RANGE_FIRST_SPIN, QRect(80 * f, row, 25 * f, 20 * f));
    MoveDlgItem(IDC_RANGE_TILDE, QRect(105 * f, row, 15 * f, 20 * f));
    MoveDlgItem(IDC_RANGE_SECOND, QRect(120 * f, row, 60 * f, 20 * f));
    MoveDlgItem(IDC_RANGE_SECOND_SPIN, QRect(180 * f, row, 25 * f, 20 * f));
    m_powerBeside = low;
    if (low) {
        const int top = row + 21 * f;
        m_powerOneLine = QRect(5 * f, top, reset.left() - 10 * f, std::max(0, cy - 2 * f - top));
        m_powerTwoLines = QRect(5 * f, row + 20 * f, reset.left() - 10 * f, std::max(0, cy - row - 20 * f));
        MoveDlgItem(IDC_RANGE_POWER, m_powerOneLine);
        if (GetDlgItem(IDC_RANGE_POWER)) ShowPowerLine();
    } else {
        const int powerTop = row + 23 * f;
        MoveDlgItem(IDC_RANGE_POWER,
                    QRect(5 * f, powerTop, insetWidth, std::min(40 * f, reset.top() - 2 * f - powerTop)));
    }
}

COptionVerifyFilterRangeDlg::~COptionVerifyFilterRangeDlg() { StopPower(); }

BOOL COptionVerifyFilterRangeDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_inInit = true;
    m_table.Load();

    // Placed by OnSize below, as on every later resize.
    auto* selectGroup = CreateControl<QGroupBox>(IDC_RANGE_SELECT_GROUP, QRect());
    auto* valueGroup = CreateControl<QGroupBox>(IDC_RANGE_VALUE_GROUP, QRect());
    m_list = CreateControl<QComboBox>(IDC_RANGE_FILTER_LIST, QRect());
    auto* guide = CreateControl<QLabel>(IDC_RANGE_GUIDE, QRect());
    guide->setWordWrap(true);
    guide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CreateControl<QLabel>(IDC_RANGE_PLUSMINUS, QRect())->setText(QStringLiteral("±"));
    m_first = CreateControl<CKRC_EditEx>(IDC_RANGE_FIRST, QRect());
    m_firstSpin = CreateControl<CKRC_SpinButtonCtrlEx>(IDC_RANGE_FIRST_SPIN, QRect());
    CreateControl<QLabel>(IDC_RANGE_TILDE, QRect())->setText(QStringLiteral("~"));
    m_second = CreateControl<CKRC_EditEx>(IDC_RANGE_SECOND, QRect());
    m_secondSpin = CreateControl<CKRC_SpinButtonCtrlEx>(IDC_RANGE_SECOND_SPIN, QRect());
    auto* reset = CreateControl<CKRC_ColorButton>(IDC_RANGE_RESET, QRect());
    // The power line: between the values and the bottom row of the screen.
    auto* power = CreateControl<QLabel>(IDC_RANGE_POWER, QRect());
    power->setWordWrap(true);
    power->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(guide), static_cast<QWidget*>(power)})
        w->raise();
    for (UINT id : {IDC_RANGE_PLUSMINUS, IDC_RANGE_FIRST, IDC_RANGE_FIRST_SPIN, IDC_RANGE_TILDE, IDC_RANGE_SECOND,
                    IDC_RANGE_SECOND_SPIN, IDC_RANGE_RESET})
        GetDlgItem(id)->raise();

    for (CKRC_EditEx* edit : {m_first, m_second}) {
        edit->SetCharClasses(kEditDigits, TRUE);
        edit->setMaxLength(2);
    }
    m_firstSpin->SetBuddy(m_first);
    m_secondSpin->SetBuddy(m_second);
    for (CKRC_SpinButtonCtrlEx* spin : {m_firstSpin, m_secondSpin}) {
        spin->SetRangeAndDelta(1, 99, 1);
        spin->SetDecimals(1);
        spin->SetTrimTrailingZeros(true);
    }
    reset->setText(QStringLiteral("초기값"));
    kit::BlueButton(reset, font());

    for (int i = 0; i < kVerifyFilterCount; ++i) m_list->addItem(Q(kFilterRangeInfo[i].name));
    m_list->setCurrentIndex(0);
    ShowFilter(0);
    selectGroup->setTitle(QStringLiteral("검증필터 선택"));
    valueGroup->setTitle(QStringLiteral("검증필터링 범위 설정"));

    if (!CreateMenuBar(IDR_FILTER_RANGE_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_FILTER_RANGE_MENU);

    // Without a history there is nothing to count: the line stays empty.
    m_ticks = ReadFilterTicks();
    if (LoadStatisticsInfo(&m_history) && !m_history.empty()) {
        WindowHandle self = GetHandle();
        m_power = std::make_unique<FilterPowerWorker>([this, self](std::uint64_t serial, const FilterPowerResult& r) {
            {
                std::lock_guard<std::mutex> lock(m_powerMutex);
                m_powerDone = r;
                m_powerDoneSerial = serial;
            }
            platform::ui::PostMessage(self, WM_RANGE_POWER_DONE);
        });
    }
    m_inInit = false;
    RequestPower();
    return TRUE;
}

FilterPowerRequest COptionVerifyFilterRangeDlg::PowerRequest() const {
    FilterRangeTable typed = m_table;
    if (m_first && m_second) typed.TakeShown(FirstText(), SecondText(), false);
    FilterPowerRequest request;
    request.history = &m_history;
    request.ticks = m_ticks;
    // A 0 (or an empty edit) is saved as typed but read back as the default, by this
    // screen and by the filter: the count is of the tolerance that will apply.
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        const FilterRangeTable::Pair& pair = typed.At(i);
        const FilterRangeTable::Pair fallback = FilterRangeTable::Default(i);
        request.ranges[i] = FilterRange{static_cast<DWORD>(pair.min != 0 ? pair.min : fallback.min),
                                        static_cast<DWORD>(pair.max != 0 ? pair.max : fallback.max)};
    }
    return request;
}

void COptionVerifyFilterRangeDlg::RequestPower() {
    if (m_inInit || !m_power) return;
    const FilterPowerRequest request = PowerRequest();
    m_powerSerial = m_power->Request(request);
    ShowPowerLine();
}

void COptionVerifyFilterRangeDlg::StopPower() {
    if (m_power) m_power->Stop();
}

std::u16string COptionVerifyFilterRangeDlg::PowerLineText() const {
    if (!m_power) return {};
    if (PowerPending()) return kFilterPowerCounting;
    const int filter = m_table.Current();
    return FilterPowerLine(m_powerResult.filters[filter], m_powerResult);
}

void COptionVerifyFilterRangeDlg::ShowPowerLine() {
    const std::u16string text = PowerLineText();
    QWidget* label = GetDlgItem(IDC_RANGE_POWER);
    if (!m_powerBeside || !label) {
        SetDlgItemText(IDC_RANGE_POWER, text);
        return;
    }
    // Beside the reset button a line wider than its box is broken between the two shares,
    // so no share loses its number to a wrap; each part is elided if even that is too wide.
    const QFontMetrics metrics(label->font());
    QString shown = Q(text);
    QRect box = m_powerOneLine;
    if (metrics.horizontalAdvance(shown) > box.width()) {
        QStringList parts = shown.split(Q(kFilterPowerSeparator));
        for (QString& part : parts) part = metrics.elidedText(part, Qt::ElideRight, box.width());
        shown = parts.join(QLatin1Char('\n'));
        box = m_powerTwoLines;
    }
    MoveDlgItem(IDC_RANGE_POWER, box);
    SetDlgItemText(IDC_RANGE_POWER, U(shown));
}

LRESULT COptionVerifyFilterRangeDlg::OnMessage(const Message& message) {
    if (message.message != WM_RANGE_POWER_DONE) return 0;
    {
        std::lock_guard<std::mutex> lock(m_powerMutex);
        // Only the newest request's count is shown; an older one that finished is dropped.
        if (m_powerDoneSerial != m_powerSerial) return 0;
        m_powerResult = m_powerDone;
        m_powerShown = m_powerDoneSerial;
    }
    ShowPowerLine();
    return 0;
}

std::u16string COptionVerifyFilterRangeDlg::FirstText() const { return U(m_first->text()); }
std::u16string COptionVerifyFilterRangeDlg::SecondText() const { return U(m_second->text()); }

void COptionVerifyFilterRangeDlg::ShowPair(const FilterRangeTable::Pair& pair) {
    // The edits show the stored whole numbers as they are (the spins only step them).
    m_first->setText(QString::number(pair.min));
    m_second->setText(QString::number(pair.max));
    m_firstSpin->SetPos32(m_firstSpin->IntegerPosition(pair.min));
    m_secondSpin->SetPos32(m_secondSpin->IntegerPosition(pair.max));
}

void COptionVerifyFilterRangeDlg::ShowFilter(int filter) {
    ShowPair(m_table.Show(filter, FirstText(), SecondText()));
    const FilterRangeInfo& info = kFilterRangeInfo[m_table.Current()];
    for (UINT id : {IDC_RANGE_SECOND, IDC_RANGE_SECOND_SPIN, IDC_RANGE_TILDE}) ShowDlgItem(id, info.hasRange);
    ShowDlgItem(IDC_RANGE_PLUSMINUS, info.hasPlusMinus);
    SetDlgItemText(IDC_RANGE_GUIDE, FilterRangeGuideText(m_table.Current()));
    if (!m_inInit) ShowPowerLine();
}

void COptionVerifyFilterRangeDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case IDC_RANGE_FILTER_LIST:
        if (code == Notify::SelChange && m_list->currentIndex() != m_table.Current())
            ShowFilter(m_list->currentIndex());
        return;
    case IDC_RANGE_RESET:
        if (m_list->currentIndex() >= 0) ShowPair(m_table.Reset(m_list->currentIndex()));
        RequestPower();
        return;
    case IDC_RANGE_FIRST:
    case IDC_RANGE_SECOND:
        if (code == Notify::Change) {
            std::int32_t v = 0;
            // A value being typed that is not one yet changes nothing.
            if (ParseRangeValue(id == IDC_RANGE_FIRST ? FirstText() : SecondText(), &v)) RequestPower();
        }
        return;
    case ID_FILTER_RANGE_POWER: {
        CFilterPowerDlg dlg(this);
        if (!PowerPending() && m_power) dlg.SetResult(m_powerResult);
        else dlg.SetRequest(PowerRequest());
        dlg.DoModal();
        return;
    }
    case ID_FILTER_RANGE_SAVE:
        ShowMessageBox(FilterRangeTable::SaveMessage(m_table.Save(FirstText(), SecondText())), MessageBoxNotice);
        return;
    case ID_FILTER_RANGE_CLOSE:
        StopPower();
        EndDialog(IDCANCEL);
        return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}
