#include "update/ui/CUpdateProcDlg.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "base/Globals.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "platform/ui/Ui.h"
#include "update/UpdateSequence.h"

using namespace platform::ui;

namespace {

// The bar's tile: a blue band, lighter at the top, as the kit's other bars.
QImage DrawBarTile() {
    const int f = Factor();
    QImage tile(4 * f, 12 * f, QImage::Format_RGB32);
    QPainter p(&tile);
    QLinearGradient g(0, 0, 0, tile.height());
    g.setColorAt(0, QColor(120, 190, 255));
    g.setColorAt(0.5, QColor(0, 105, 210));
    g.setColorAt(1, QColor(0, 80, 170));
    p.fillRect(tile.rect(), g);
    p.setPen(QColor(0, 70, 150));
    p.drawLine(tile.width() - 1, 0, tile.width() - 1, tile.height());
    return tile;
}

void RegisterBarTile() {
    if (LoadBitmapResource(IDB_UPDATEPROC_BAR).isNull()) RegisterBitmapResource(IDB_UPDATEPROC_BAR, DrawBarTile);
}

}  // namespace

CUpdateProcDlg::CUpdateProcDlg(int first, int last, QWidget* parent)
    : CKRC_ColorDialog(IDD_UPDATEPROC, parent), m_first(first), m_last(last) {
    SetProgressPopupLook(150, 40);
    RegisterBarTile();
}

CUpdateProcDlg::~CUpdateProcDlg() {
    // The worker posts to this dialog's handle: it must be gone before the dialog is.
    m_worker.RequestStop();
    m_worker.Join();
}

BOOL CUpdateProcDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_ended = false;
    auto* status = CreateControl<QLabel>(IDC_UPDATEPROC_STATUS, DialogUnits(5, 6, 140, 10));
    status->setFont(font());
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress = CreateControl<CKRC_ColorProgressCtrl>(IDC_UPDATEPROC_PROGRESS, DialogUnits(5, 21, 106, 12));
    m_progress->SetBitmap(IDB_UPDATEPROC_BAR);
    m_progress->SetBorderColor(kit::kBlue);
    m_progress->SetRange(0, 3 * (m_last - m_first));
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    m_cancel = CreateControl<CKRC_ColorButton>(IDC_UPDATEPROC_CANCEL, DialogUnits(117, 19, 28, 16));
    m_cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(m_cancel, font());
    CenterWindow();
    SetDlgItemText(IDC_UPDATEPROC_STATUS, u"업데이트처리 준비중...");

    m_handle = GetHandle();
    g_appGlobals.updateState = UpdateRunning;
    m_worker.Start(m_first, m_last, this);
    return TRUE;
}

void CUpdateProcDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_UPDATEPROC_CANCEL) {
        // The worker finishes the round under way and answers with the stop notice.
        m_worker.RequestStop();
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

void CUpdateProcDlg::OnCancel() {
    // Closing the pop-up any other way stops the update too; it still ends on the notice.
    if (!m_ended) m_worker.RequestStop();
}

void CUpdateProcDlg::PostNotice(UpdateNotice notice, const std::u16string& text) {
    platform::ui::PostMessage(m_handle, notice, 0, 0, text);
}

LRESULT CUpdateProcDlg::OnMessage(const Message& message) {
    switch (message.message) {
    case UpdateNoticeText: SetDlgItemText(IDC_UPDATEPROC_STATUS, message.text); return 0;
    case UpdateNoticeStep: m_progress->StepIt(); return 0;
    case UpdateNoticeDone:
    case UpdateNoticeFailure:
    case UpdateNoticeStop: {
        if (m_ended) return 0;
        m_ended = true;
        // The end notice is the worker's last act; it has ended (or is ending) now.
        m_worker.RequestStop();
        m_worker.Join();
        const UpdateNotice end = static_cast<UpdateNotice>(message.message);
        CLottoDataUpdater updater;
        FinishFetch(end, updater);
        EndDialog(end == UpdateNoticeDone ? IDOK : IDCANCEL);
        return 0;
    }
    default: return 0;
    }
}
