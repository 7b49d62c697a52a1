#include "combination/ui/CWheelProcDlg.h"

#include <QLabel>

#include "base/NumberText.h"
#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {
constexpr UINT WM_WHEEL_PROGRESS = WM_USER + 240;
constexpr UINT WM_WHEEL_ENDED = WM_USER + 241;
}  // namespace

std::u16string WheelProgressText(const WheelBuildStatus& s) {
    if (!s.greedySize) return u"휠 조합중...";
    return u"휠 조합중... " + DecimalText(static_cast<long long>(s.bestSize)) + u"게임 (처음 " +
           DecimalText(static_cast<long long>(s.greedySize)) + u"게임)";
}

std::u16string WheelProgressDetail(const WheelBuildStatus& s) {
    std::u16string text = u"경과 " + DecimalText(static_cast<long long>(s.elapsed)) + u"초";
    if (s.seconds > 0) text += u" / " + DecimalText(static_cast<long long>(s.seconds)) + u"초";
    return text;
}

CWheelProcDlg::CWheelProcDlg(QWidget* parent) : CKRC_ColorDialog(IDD_WHEEL_PROC, parent) {
    SetProgressPopupLook(127, 38);
}

CWheelProcDlg::~CWheelProcDlg() {
    // The worker posts to this dialog: stopped and gone before it is.
    m_stop.Set();
    if (m_worker.joinable()) m_worker.join();
}

BOOL CWheelProcDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    auto* status = CreateControl<QLabel>(IDC_WHEEL_PROC_STATUS, DialogUnits(5, 7, 88, 11));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateControl<QLabel>(IDC_WHEEL_PROC_DETAIL, DialogUnits(5, 23, 88, 8));
    m_cancel = CreateControl<CKRC_ColorButton>(IDC_WHEEL_PROC_CANCEL, DialogUnits(95, 18, 29, 17));
    m_cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(m_cancel, font());
    CenterWindow();
    SetDlgItemText(IDC_WHEEL_PROC_STATUS, WheelProgressText(m_status));
    SetDlgItemText(IDC_WHEEL_PROC_DETAIL, u"");

    WindowHandle self = GetHandle();
    m_worker = std::thread([this, self] {
        WheelOutcome outcome = MakeWheel(m_request, &m_stop, [this, self](const WheelBuildStatus& s) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_status = s;
            if (!m_statusPosted) {
                m_statusPosted = true;
                platform::ui::PostMessage(self, WM_WHEEL_PROGRESS);
            }
        });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_outcome = std::move(outcome);
        }
        platform::ui::PostMessage(self, WM_WHEEL_ENDED);
    });
    return TRUE;
}

void CWheelProcDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_WHEEL_PROC_CANCEL) {
        m_stop.Set();
        m_cancel->setEnabled(false);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

void CWheelProcDlg::OnCancel() { m_stop.Set(); }

LRESULT CWheelProcDlg::OnMessage(const Message& message) {
    if (message.message == WM_WHEEL_PROGRESS) {
        WheelBuildStatus s;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            s = m_status;
            m_statusPosted = false;
        }
        SetDlgItemText(IDC_WHEEL_PROC_STATUS, WheelProgressText(s));
        SetDlgItemText(IDC_WHEEL_PROC_DETAIL, WheelProgressDetail(s));
        return 0;
    }
    if (message.message == WM_WHEEL_ENDED) {
        if (m_worker.joinable()) m_worker.join();
        EndDialog(m_outcome.build.sets.empty() ? IDCANCEL : IDOK);
    }
    return 0;
}
