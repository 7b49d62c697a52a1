#pragma once
// The home screen: a full-screen picture put together from the skin images (the newest
// round with its balls and prize amounts, this week's lucky number), five tap areas that
// open the main functions, and menu bar 141 (exit, settings, about box).
#include <QImage>
#include <functional>

#include "app/MainScreen.h"
#include "controls/CKRC_ColorDialog.h"

constexpr UINT IDD_MAIN = 102;
constexpr UINT IDD_MAIN_WIDE = 103;
constexpr UINT IDR_MAIN_MENU = 141;
constexpr UINT IDI_PROGRAM = 128;
constexpr UINT ID_FILE_EXIT = 32780;
constexpr UINT ID_TOOLS_SETTINGS = 32782;
constexpr UINT ID_TOOLS_FILTER_SETTINGS = 32828;
constexpr UINT ID_TOOLS_ABOUT = 32784;

// The program icon (resource 128), drawn in code.
void RegisterProgramIcon();

inline constexpr const char16_t* kAskQuit = u"프로그램을 종료하시겠습니까?";

class CMainDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CMainDlg(QWidget* parent = nullptr);
    ~CMainDlg() override;

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnPaint(QPainter& painter) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    // Turned: the layout of the new orientation (template 102 taller than wide, else 103).
    void OnSize(int cx, int cy) override;

    // The layout in use and where its picture sits in the client area (pixels).
    const MainLayout& Layout() const { return *m_layout; }
    int PictureLeft() const;
    // An area's rectangle in client coordinates.
    QRect AreaRect(int area) const;

    // Reloads round, record and lucky number (after the update screen).
    bool RefreshMainScreen();

    // Start-up: a window made while starting shows the skin's background without draw
    // data and ignores taps and menu commands until FinishStartup loads the data.
    void SetStarting(bool starting);
    bool IsStarting() const { return m_starting; }
    void FinishStartup();
    // Called once, from the event loop, after the window's next paint has reached the
    // screen; an empty function cancels it.
    void SetAfterFirstPaint(std::function<void()> call) { m_afterFirstPaint = std::move(call); }
    void OnCancel() override;
    // The picture as it is painted now.
    QImage RenderPicture() const;

    int PressedArea() const { return m_pressedArea; }
    const MainScreenData& Data() const { return m_data; }

protected:
    // Escape on the home screen asks before the program ends: Escape also closes every
    // pop-up, and one press too many must not quit.
    void keyPressEvent(QKeyEvent* e) override;
    // What a tap on an area does; tests watch it.
    virtual void OnAreaAction(int area);

private:
    void InvalidateArea(int area);
    // The composed picture is kept until what it shows changes: the picture at rest
    // (m_rest) until the data or the layout change, the painted one (with a pressed area)
    // until the pen moves.
    void InvalidatePicture();
    QImage RenderRest() const;
    const QImage& RestPicture() const;
    mutable QImage m_rest;
    mutable QImage m_picture;
    bool m_starting = false;
    std::function<void()> m_afterFirstPaint;

    void ChooseLayout();
    const MainLayout* m_layout = &kMainLayoutPortrait;
    MainHitArea m_hitAreas[kMainAreaCount];
    int m_pressedArea = -1;
    MainScreenData m_data;
};
