#pragma once
// The program's message box: a skinned pop-up with the title band "Orvek", an icon, the
// message word-wrapped, and "확인" (notice) or "예" / "아니오" (question).
//
//     if (ShowMessageBox(u"업데이트 된 정보를 ... 갱신하시겠습니까?", MessageBoxQuestion) == kMessageBoxConfirmed) ...
//
// Tests answer boxes without showing them:
//
//     std::vector<std::pair<std::u16string, int>> seen;
//     SetMessageBoxHandler([&](const std::u16string& text, int type) {
//         seen.emplace_back(text, type);
//         return kMessageBoxConfirmed;
//     });
//     ...
//     SetMessageBoxHandler(nullptr);   // real boxes again
#include <functional>
#include <string>

#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorDialog.h"
#include "platform/ui/Controls.h"

enum MessageBoxType {
    MessageBoxNotice = 1,    // one button "확인"
    MessageBoxQuestion = 2,  // "예" and "아니오"
};

constexpr int kMessageBoxConfirmed = 11;  // "확인" or "예"
constexpr int kMessageBoxRefused = 12;    // "아니오", the close button, any other way out

// Icon resources of the box (drawn in code, registered on first use).
constexpr UINT IDI_MSGBOX_CLOSE_QVGA = 135;  // red cross 16 x 16
constexpr UINT IDI_MSGBOX_CLOSE_VGA = 136;   // red cross 32 x 32
constexpr UINT IDI_MSGBOX_NOTICE = 137;      // exclamation mark, 32 x 32 units
constexpr UINT IDI_MSGBOX_QUESTION = 138;    // question mark, 32 x 32 units
void RegisterMessageBoxIcons();

constexpr UINT IDC_MSGBOX_CLOSE = 1011;
constexpr UINT IDC_MSGBOX_NOTICE_ICON = 1012;
constexpr UINT IDC_MSGBOX_QUESTION_ICON = 1013;

class CMessageBox : public CKRC_ColorDialog {
    Q_OBJECT
public:
    static constexpr UINT IDD = 134;

    // The text is not copied: it must outlive the box.
    CMessageBox(const char16_t* text, int type, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint(QPainter& painter) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    // Where the text is drawn (client coordinates), as measured at initialisation.
    QRect TextRect() const { return m_textRect; }
    int GetType() const { return m_nType; }

private:
    QString DisplayText() const;

    const char16_t* m_pText;
    int m_nType;
    QRect m_textRect;
    CKRC_ColorButton m_btnConfirm;
    CKRC_ColorButton m_btnRefuse;
    CKRC_ColorButton m_btnClose;
    platform::ui::IconStatic m_iconNotice;
    platform::ui::IconStatic m_iconQuestion;
};

// Shows the box modally; kMessageBoxConfirmed when the user confirmed, else
// kMessageBoxRefused. UI thread only.
int ShowMessageBox(const std::u16string& text, int type = MessageBoxNotice);

using MessageBoxHandler = std::function<int(const std::u16string& text, int type)>;
// Replaces showing the box by a call of `handler` (tests); null restores the box.
// Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
