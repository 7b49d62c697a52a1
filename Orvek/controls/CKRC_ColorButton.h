#pragma once
// The push button of every screen: a faded face of one base colour, a text colour for the
// normal look and an active text colour while pressed or while the pen is over it, an
// optional icon. Created or attached as a dialog control:
//
//     auto* ok = CreateControl<CKRC_ColorButton>(IDOK, rect);
//     ok->setText(QStringLiteral("확인"));
//     ok->SetFaceColor(kit::kBlue); ok->SetTextColor(kit::kWhite);
//     ok->SetActiveTextColor(kit::kLightBackground);
//
// Clicks reach the dialog as OnCommand(id, Notify::Clicked).
#include <QPixmap>
#include <QPushButton>

#include "platform/WinTypes.h"

class CKRC_ButtonEx : public QPushButton {
    Q_OBJECT
public:
    explicit CKRC_ButtonEx(QWidget* parent = nullptr) : QPushButton(parent) {}
    virtual void ResetSettings() {}
};

class CKRC_ColorButton : public CKRC_ButtonEx {
    Q_OBJECT
public:
    enum ButtonType { kPushButton, kDefPushButton };

    explicit CKRC_ColorButton(QWidget* parent = nullptr);
    ~CKRC_ColorButton() override;

    void ResetSettings() override;
    virtual void DrawBorder(QPainter& painter, const QRect& rect, bool pressed);
    virtual void DrawBackground(QPainter& painter, const QRect& rect);

    void SetFaceColor(COLORREF color) {
        m_faceColor = color;
        update();
    }
    void SetTextColor(COLORREF color) {
        m_textColor = color;
        update();
    }
    void SetActiveTextColor(COLORREF color) {
        m_activeTextColor = color;
        update();
    }
    COLORREF GetFaceColor() const { return m_faceColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetActiveTextColor() const { return m_activeTextColor; }
    void SetFlat(bool flat) {
        m_bFlat = flat;
        update();
    }
    void SetDrawBorder(bool draw) {
        m_bDrawBorder = draw;
        update();
    }
    void SetFlatFocus(bool focus) {
        m_bFlatFocus = focus;
        update();
    }

    // Icons from the icon resources, each with the size used to place it; id 0 = none.
    // Replaces earlier icons and repaints.
    void SetIcon(UINT activeId, int activeWidth, int activeHeight, UINT normalId = 0, int normalWidth = 0,
                 int normalHeight = 0, UINT disabledId = 0, int disabledWidth = 0, int disabledHeight = 0);

    // The control's button style: the default-push type sets the default flag, the plain
    // push type clears it; the button stays owner-drawn either way.
    void SetButtonStyle(ButtonType type);
    // Reads the default flag from the control (as when attaching to a template control).
    void Attach();
    bool IsDefaultButton() const { return m_bDefault; }
    bool IsHot() const { return m_bHot; }
    // The colour the caption would be drawn in now (for tests and screens' own checks).
    COLORREF CurrentTextColor() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void EndHover();
    struct Icon {
        QPixmap pixmap;
        int width = 0;
        int height = 0;
    };

    COLORREF m_faceColor;
    COLORREF m_textColor;
    COLORREF m_activeTextColor;
    bool m_bFlat = true;
    bool m_bDrawBorder = true;
    bool m_bFlatFocus = false;
    bool m_bHot = false;
    bool m_bDefault = false;
    Icon m_icons[3];  // active, normal, disabled
    int m_hoverTimer = 0;
};

namespace kit {

// The program's blue button: white text on a blue face, light blue while pressed; the
// second form also gives it a font (the dialog's own). Returns the button.
CKRC_ColorButton* BlueButton(CKRC_ColorButton* button);
CKRC_ColorButton* BlueButton(CKRC_ColorButton* button, const QFont& font);

}  // namespace kit
