#include "update/ui/CViewLottoInfoDlg.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "app/ButtonPictures.h"
#include "app/SkinArchive.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// The value is not used; the initializer registers the menu at program start, before OnInitDialog
// asks for it by its id in CreateMenuBar.
const bool kDetailsMenu = RegisterMenuResource(
    IDR_VIEWLOTTOINFO_MENU, {Item(u"닫기", ID_VIEWLOTTOINFO_CLOSE), Item(u"회차검색", ID_VIEWLOTTOINFO_SEARCH)});

// Layout in screen units (times f): the dialog's title band, then the header band with the
// round's title and balls, then the two groups.
constexpr int kTitleBand = 24;
constexpr int kHeaderTop = kTitleBand;
// The round's title takes the first 24 units of the band and the balls start at 25, which leaves
// them 33.
constexpr int kHeaderHeight = 58;
constexpr int kGroupTitle = 14;
constexpr int kTierListHeight = 100;
constexpr int kStoreListHeight = 70;
// Height of the text shown in place of an empty store list. Twice this is also the least height
// OnSize gives the two lists together.
constexpr int kNoStoreHeight = 20;

// Hands over an empty column list, as OnInitDialog adds the columns itself and sets their
// alignment and widths.
void SetUpList(CKRC_ColorListCtrl* list) { kit::SetUpBlueList(list, kListExFullRowSelect | kListExGridLines, {}); }

using kit::BlueButton;

}  // namespace

// The static local makes the first call do the work and later calls do nothing, so each dialog can
// call this from its constructor.
void RegisterDetailsArrowIcons() {
    static const bool done = [] {
        RegisterSkinButtonPicture(IDB_PREV_QVGA, kDetailsPrevQvgaPicture);
        RegisterSkinButtonPicture(IDB_PREV_VGA, kDetailsPrevVgaPicture);
        RegisterSkinButtonPicture(IDB_NEXT_QVGA, kDetailsNextQvgaPicture);
        RegisterSkinButtonPicture(IDB_NEXT_VGA, kDetailsNextVgaPicture);
        return true;
    }();
    (void)done;
}

// ---- details dialog --------------------------------------------------------------------------

CViewLottoInfoDlg::CViewLottoInfoDlg(QWidget* parent) : CKRC_ColorDialog(IDD_VIEWLOTTOINFO, parent) {
    RegisterDetailsArrowIcons();
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, u"당첨결과 상세정보");
    kit::SetBlueTitleBand(s, kit::kLightBackground);
    s.staticColors = kit::BlueTextOn(1, kit::kLightBackground);
    s.buttonColors = kit::BlueTextOn(1, kit::kLightBackground);
    SetColorSettings(s);
    SetCaption(u"당첨결과 상세정보");
}

namespace {
// Width the tier list needs to show its widest texts whole (frame included).
int TierListNeed(const platform::ui::ListCtrl* list) {
    const QFontMetrics fm(list->font());
    const int pad = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    int total = 2 * list->frameWidth();
    // The widest texts of a usual round: the fifth tier's count, a first prize in billions
    // (a wider one makes the list scroll sideways).
    const QFontMetrics hfm(list->header()->font());
    const char16_t* samples[] = {u"1등", u"1,097,592명", u"1,286,712,600원"};
    for (int c = 0; c < 3; ++c) {
        const QString title = list->headerItem() ? list->headerItem()->text(c) : QString();
        total += std::max(fm.horizontalAdvance(QString::fromUtf16(samples[c])) + pad, hfm.horizontalAdvance(title) + 4);
    }
    return total;
}
}  // namespace

void CViewLottoInfoDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    MoveDlgItem(IDC_LOTTOINFO_PREV, QRect(0, kHeaderTop * f, 18 * f, 24 * f));
    MoveDlgItem(IDC_LOTTOINFO_NEXT, QRect(cx - 18 * f, kHeaderTop * f, 18 * f, 24 * f));
    const int x = 5 * f, w = cx - 10 * f;
    int y = (kHeaderTop + kHeaderHeight) * f;
    auto place = [&](int gx, int gy, int gw, int tierHeight, int sx, int sy, int sw, int storeHeight) {
        MoveDlgItem(IDC_LOTTOINFO_GROUP, QRect(gx, gy, gw, kGroupTitle * f + tierHeight + 4 * f));
        MoveDlgItem(IDC_LOTTOINFO_LIST, QRect(gx + 2 * f, gy + kGroupTitle * f, gw - 4 * f, tierHeight));
        MoveDlgItem(IDC_STOREINFO_GROUP, QRect(sx, sy, sw, kGroupTitle * f + storeHeight + 4 * f));
        MoveDlgItem(IDC_STOREINFO_LIST, QRect(sx + 2 * f, sy + kGroupTitle * f, sw - 4 * f, storeHeight));
        MoveDlgItem(IDC_STOREINFO_NONE,
                    QRect(sx + 2 * f, sy + kGroupTitle * f, sw - 4 * f, std::min(storeHeight, 2 * kNoStoreHeight * f)));
    };
    if (ScreenSize().width() > ScreenSize().height()) {
        // A turned screen is wide and low: the tiers beside the stores, each list the
        // whole height, so both show as many rows as upright.
        const int gap = 2 * f;
        // The tiers' amounts are never cut: their side takes what the list needs, the
        // stores' list scrolls sideways in what is left.
        int half = (w - gap) / 2;
        if (auto* tiers = GetDlgItemAs<platform::ui::ListCtrl>(IDC_LOTTOINFO_LIST)) half = std::max(half, TierListNeed(tiers) + 4 * f);
        // ... as long as the stores' title keeps its room.
        if (auto* stores = GetDlgItemAs<QGroupBox>(IDC_STOREINFO_GROUP))
            half = std::min(half, w - gap - stores->fontMetrics().horizontalAdvance(stores->title()) - 2 - 8 * f);
        const int height = std::max(cy - y - (kGroupTitle + 4) * f - 2 * f, kNoStoreHeight * f);
        place(x, y, half, height, x + half + gap, y, w - half - gap, height);
        return;
    }
    // The two lists keep their heights while the screen has room for them; a lower screen
    // (square) shares what is left between them in the same proportion, and each list
    // scrolls.
    int tierHeight = kTierListHeight * f, storeHeight = kStoreListHeight * f;
    const int room = cy - y - 2 * (kGroupTitle + 4) * f - 2 * f;
    if (room < tierHeight + storeHeight) {
        const int shared = std::max(room, 2 * kNoStoreHeight * f);
        tierHeight = shared * kTierListHeight / (kTierListHeight + kStoreListHeight);
        storeHeight = shared - tierHeight;
    }
    place(x, y, w, tierHeight, x, y + kGroupTitle * f + tierHeight + 6 * f, w, storeHeight);
}

BOOL CViewLottoInfoDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();
    m_newestRound = ReadNewestDetailsRound();
    m_shownRound = m_newestRound;

    auto* prev = CreateControl<CKRC_ColorButton>(IDC_LOTTOINFO_PREV, QRect());
    auto* next = CreateControl<CKRC_ColorButton>(IDC_LOTTOINFO_NEXT, QRect());
    for (CKRC_ColorButton* b : {prev, next}) {
        BlueButton(b);
        b->SetDrawBorder(false);
    }
    if (f == 2) {
        prev->SetIcon(IDB_PREV_VGA, 36, 48);
        next->SetIcon(IDB_NEXT_VGA, 36, 48);
    } else {
        prev->SetIcon(IDB_PREV_QVGA, 18, 24);
        next->SetIcon(IDB_NEXT_QVGA, 18, 24);
    }

    auto* tierGroup = CreateControl<QGroupBox>(IDC_LOTTOINFO_GROUP, QRect());
    tierGroup->setTitle(QStringLiteral("로또당첨정보"));
    auto* tiers = CreateControl<CKRC_ColorListCtrl>(IDC_LOTTOINFO_LIST, QRect());
    SetUpList(tiers);
    tiers->InsertColumn(0, u"순위");
    tiers->InsertColumn(1, u"당첨자수");
    tiers->InsertColumn(2, u"당첨금액");
    tiers->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    tiers->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // A little wider winners column than 0.17 / 0.33 / 0.5: on 240-pixel screens the fifth
    // tier's count ("1,097,592명") would be cut off.
    tiers->SetColumnWidthRatio(0, 0.15);
    tiers->SetColumnWidthRatio(1, 0.38);
    tiers->SetColumnWidthRatio(2, 0.47);

    auto* storeGroup = CreateControl<QGroupBox>(IDC_STOREINFO_GROUP, QRect());
    storeGroup->setTitle(QStringLiteral("1등배출 판매점정보"));
    auto* stores = CreateControl<CKRC_ColorListCtrl>(IDC_STOREINFO_LIST, QRect());
    SetUpList(stores);
    stores->InsertColumn(0, u"지점명");
    stores->InsertColumn(1, u"자동여부");
    stores->InsertColumn(2, u"주소");
    // The kind column a little wider than 0.4 / 0.2 / 0.4: its title "자동여부" is wider than a
    // fifth of the list on both screen sizes and would be cut off at its edges.
    stores->SetColumnWidthRatio(0, 0.38);
    stores->SetColumnWidthRatio(1, 0.22);
    stores->SetColumnWidthRatio(2, 0.4);
    auto* none = CreateControl<QLabel>(IDC_STOREINFO_NONE, QRect(), Q(kNoStoreText));
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);  // a narrow side of a turned screen takes it on two lines
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());

    ShowRound(m_shownRound);
    if (!CreateMenuBar(IDR_VIEWLOTTOINFO_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_VIEWLOTTOINFO_MENU);
    return TRUE;
}

// The one way to change the round. Loading comes first, since the lists, the title and the later
// repaint all read m_details.
void CViewLottoInfoDlg::ShowRound(int round) {
    m_shownRound = round;
    LoadDrawDetails(round, &m_details);  // a failed read logs and leaves cleared values
    FillTierList();
    FillStoreList();
    m_title = DrawTitleText(m_details.record);
    // Only the header band is painted by hand, so only it is marked for redrawing; the lists are
    // controls that redraw themselves.
    update(QRect(0, kHeaderTop * Factor(), width(), kHeaderHeight * Factor()));
}

void CViewLottoInfoDlg::FillTierList() {
    auto* list = GetDlgItemAs<CKRC_ColorListCtrl>(IDC_LOTTOINFO_LIST);
    if (!list) return;
    // The old round's rows go first, as the new ones are inserted from row 0 again.
    list->DeleteAllItems();
    int row = 0;
    for (const TierRow& t : DrawTierRows(m_details.record)) {
        list->InsertItem(row, t.rank);
        list->SetItemText(row, 1, t.winners);
        list->SetItemText(row, 2, t.amount);
        // Alignment belongs to the item, so it is set anew for each inserted row and only after
        // InsertItem has created it.
        list->topLevelItem(row)->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        list->topLevelItem(row)->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        ++row;
    }
}

void CViewLottoInfoDlg::FillStoreList() {
    auto* list = GetDlgItemAs<CKRC_ColorListCtrl>(IDC_STOREINFO_LIST);
    if (!list) return;
    const std::vector<StoreRow> rows = DrawStoreRows(m_details.detail);
    // Exactly one of the two is visible. Both calls are needed each time, because the round shown
    // before may have been the other case.
    ShowDlgItem(IDC_STOREINFO_LIST, !rows.empty());
    ShowDlgItem(IDC_STOREINFO_NONE, rows.empty());
    list->DeleteAllItems();
    int row = 0;
    for (const StoreRow& s : rows) {
        list->InsertItem(row, s.name);
        list->SetItemText(row, 1, s.kind);
        list->SetItemText(row, 2, s.address);
        ++row;
    }
}

void CViewLottoInfoDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    const int f = Factor();
    const QRect band(0, kHeaderTop * f, GetClientRect().width(), kHeaderHeight * f);
    painter.fillRect(band, ToQColor(kit::kLightBackground));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ToQColor(kit::kBlue));
    painter.drawText(QRect(band.left() + 20 * f, band.top(), band.width() - 40 * f, 24 * f), Qt::AlignCenter,
                     Q(m_title));
    // Seven balls from 5 units left and 25 down; a plus sign before the bonus.
    int x = 5 * f;
    const int y = band.top() + 25 * f;
    const StatisticsInfo& n = m_details.record.numbers;
    for (int i = 0; i < 7; ++i) {
        if (i == 6) {
            const QImage& plus = SkinQImage(SkinPlus);
            if (!plus.isNull()) painter.drawImage(QPoint(x, y + 5 * f), plus);
            x += 20 * f;
        }
        // A cleared record holds 0: no ball is drawn for it.
        DrawSkinBall(painter, i < 6 ? n.numbers[i] : n.bonus, QPoint(x, y));
        x += 30 * f;
    }
}

// Returns how the pop-up ended and writes the number in either case; the caller uses the number
// only after IDOK.
int CViewLottoInfoDlg::RunRoundEntry(int* round) {
    CViewLottoInfoSearchDlg dlg(this);
    const int code = dlg.DoModal();
    *round = dlg.Result();
    return code;
}

void CViewLottoInfoDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_VIEWLOTTOINFO_CLOSE: EndDialog(IDOK); return;
    case IDC_LOTTOINFO_PREV:
    case IDC_LOTTOINFO_NEXT: {
        const int target = StepDetailsRound(m_shownRound, id == IDC_LOTTOINFO_PREV ? -1 : 1, m_newestRound);
        // When the step leads to the round already shown, nothing is loaded or redrawn.
        if (target != m_shownRound) ShowRound(target);
        return;
    }
    case ID_VIEWLOTTOINFO_SEARCH: {
        int round = kRoundEntryNone;
        if (RunRoundEntry(&round) != IDOK) return;
        std::u16string message;
        // The entry dialog does not judge the number, not even a missing one; the check against
        // the newest round happens here and supplies the text for the message.
        if (CheckRoundSearch(round, m_newestRound, &message) == RoundSearchOutcome::Show) ShowRound(round);
        else ShowMessageBox(message.c_str(), MessageBoxNotice);
        return;
    }
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

// ---- round entry -----------------------------------------------------------------------------

CViewLottoInfoSearchDlg::CViewLottoInfoSearchDlg(QWidget* parent) : CKRC_ColorDialog(IDD_VIEWLOTTOINFO_SEARCH, parent) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = FALSE;
    s.decoration = kDecorationTitle | kDecorationBorder;
    SetSettingsTitle(s.title, u"회차별 정보조회");
    kit::SetBlueTitleBand(s);
    s.borderColor = kit::kBlue;
    s.staticColors = kit::BlueTextOn(1, kit::kBackground);
    s.editColors = kit::BlueTextOn(2, kit::kWhite);
    SetColorSettings(s);
    SetPopupSize(ScaleRect(0, 0, 160, 76).size());
}

BOOL CViewLottoInfoSearchDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();
    m_result = kRoundEntryNone;
    m_edit.setGeometry(ScaleRect(10, 30, 140, 18));
    m_edit.Attach(IDC_SEARCH_ROUND, this, 0, FALSE);
    ShowHint();
    auto* ok = BlueButton(CreateControl<CKRC_ColorButton>(IDC_SEARCH_OK, QRect(35 * f, 52 * f, 44 * f, 18 * f)));
    ok->setText(QStringLiteral("조회"));
    auto* cancel =
        BlueButton(CreateControl<CKRC_ColorButton>(IDC_SEARCH_CANCEL, QRect(83 * f, 52 * f, 44 * f, 18 * f)));
    cancel->setText(QStringLiteral("취소"));
    CenterWindow();
    ok->setFocusPolicy(Qt::StrongFocus);
    // The field takes the keys at once, empty, with the hint on show in it; Enter presses
    // "조회".
    m_edit.setPlaceholderText(Q(kRoundEntryHint));
    m_edit.clear();
    m_edit.setMaxLength(kRoundEntryMaxDigits);
    m_edit.setFocus();
    connect(&m_edit, &QLineEdit::returnPressed, this, [this] { SendCommand(IDC_SEARCH_OK, Notify::Clicked); });
    return TRUE;
}

void CViewLottoInfoSearchDlg::ShowHint() {
    // The limit is for what the user types; the hint is longer.
    m_edit.setMaxLength(32767);
    m_edit.setText(Q(kRoundEntryHint));
    m_edit.deselect();
    // With the cursor at the start, the field shows the beginning of the hint when the text is
    // wider than the field.
    m_edit.setCursorPosition(0);
}

void CViewLottoInfoSearchDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_SEARCH_ROUND) {
        const std::u16string text = U(m_edit.text());
        if (code == Notify::SetFocus) {
            ShowInputPanel(true);
            // Only the hint or an empty field is cleared; a number typed earlier stays for
            // editing, with the digit limit still in force.
            if (text.empty() || text == kRoundEntryHint) {
                m_edit.clear();
                // Rounds passed 999 long ago: as many digits as a round can have.
                m_edit.setMaxLength(kRoundEntryMaxDigits);
            }
        } else if (code == Notify::KillFocus) {
            ShowInputPanel(false);
            // Leaving the field empty brings the hint back, so the OK branch may find the hint
            // text in the field instead of an empty string.
            if (text.empty()) ShowHint();
        }
        return;
    }
    if (id == IDC_SEARCH_OK) {
        m_result = ParseRoundEntry(U(m_edit.text()));
        // Ends with IDOK whatever was parsed, so that the details dialog can answer a bad entry
        // with its own message.
        EndDialog(IDOK);
        return;
    }
    if (id == IDC_SEARCH_CANCEL) {
        EndDialog(IDCANCEL);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}
