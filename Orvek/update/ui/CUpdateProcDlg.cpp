/*
 * Builds the fetch's progress pop-up on CKRC_JobProgressDlg. The constructor hands the job to the
 * base class and registers the bar's picture; CreateJobControls then makes the controls and ties
 * the status line, bar and cancel button to the base class.
 */
#include "update/ui/CUpdateProcDlg.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "platform/ui/Ui.h"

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
    // The dark last column marks off one block of 4 units from the next where tiles repeat.
    p.drawLine(tile.width() - 1, 0, tile.width() - 1, tile.height());
    return tile;
}

void RegisterBarTile() {
    // Registers just when the id has no picture yet, so opening the pop-up again does not register
    // it twice.
    if (LoadBitmapResource(IDB_UPDATEPROC_BAR).isNull()) RegisterBitmapResource(IDB_UPDATEPROC_BAR, DrawBarTile);
}

}  // namespace

// The step count is read once, so the job must be non-null and already know its rounds.
CUpdateProcDlg::CUpdateProcDlg(UpdateFetchJob* fetch, QWidget* parent)
    : CKRC_JobProgressDlg(IDD_UPDATEPROC, fetch, parent), m_steps(fetch->StepCount()) {
    SetProgressPopupLook(150, 40);
    RegisterBarTile();
}

void CUpdateProcDlg::CreateJobControls() {
    auto* status = CreateControl<QLabel>(IDC_UPDATEPROC_STATUS, DialogUnits(5, 6, 140, 10));
    status->setFont(font());
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress = CreateControl<CKRC_ColorProgressCtrl>(IDC_UPDATEPROC_PROGRESS, DialogUnits(5, 21, 106, 12));
    m_progress->SetBitmap(IDB_UPDATEPROC_BAR);
    m_progress->SetBorderColor(kit::kBlue);
    // One position per step: two rounds of three steps give a range of 0 to 6.
    m_progress->SetRange(0, m_steps);
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    auto* cancel = CreateControl<CKRC_ColorButton>(IDC_UPDATEPROC_CANCEL, DialogUnits(117, 19, 28, 16));
    cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(cancel, font());
    CenterWindow();
    SetDlgItemText(IDC_UPDATEPROC_STATUS, u"업데이트처리 준비중...");
    ShowTextLine(0, IDC_UPDATEPROC_STATUS);
    SetProgressBar(m_progress);
    // The fetch abandons the round under way and ends as stopped.
    SetStopButton(cancel, u"취소중…");
}
