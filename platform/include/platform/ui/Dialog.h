#pragma once
// Dialog: a modal screen. Construct it (usually on the stack), run DoModal(), read the
// result and whatever the screen stored in its members:
//
//     CUpdateProcDlg dlg(first, last, this);
//     if (dlg.DoModal() == IDOK) ...
//
// DoModal creates the window (full screen: the emulated screen's size with the menu-bar
// strip at the bottom; pop-up: SetPopupSize / the size set in OnInitDialog, centred on
// the screen), calls OnInitDialog, shows it and runs a nested event loop until
// EndDialog(code); then the window is destroyed (timers, mailbox, menu bar, controls) and
// DoModal returns the code. The object stays usable and may run DoModal again.
// Closing the window by other means, or Escape, calls OnCancel (-> EndDialog(IDCANCEL)).
//
// Create() builds and shows the same window without a loop (embedding, tests, a window
// that is on screen before it takes input); DestroyWindow() ends it. DoModal on a window
// Create() made runs the loop on it as it is.
//
// Tests: SetModalHook() sees every dialog once it is shown inside its modal loop, on the
// UI thread; the hook can inspect it, send commands and end it.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

class QEventLoop;

namespace platform::ui {

class Dialog : public Window {
    Q_OBJECT
public:
    explicit Dialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~Dialog() override;

    UINT GetTemplateId() const { return templateId_; }

    // The dialog result, or -1 when the dialog is already running.
    int DoModal();
    bool Create();
    virtual void DestroyWindow();
    // Ends the modal loop with `result` (any time after OnInitDialog started).
    void EndDialog(int result);
    bool IsModalRunning() const { return loop_ != nullptr; }
    int GetResult() const { return result_; }

    // Window mode: full screen (default) or pop-up. Set before the window is created.
    void SetFullScreenMode(bool fullScreen) { fullScreen_ = fullScreen; }
    bool IsFullScreenMode() const { return fullScreen_; }
    // Pop-up client size in pixels (or from template units with DialogUnitsToPixels).
    void SetPopupSize(const QSize& size) { popupSize_ = size; }
    QSize GetPopupSize() const { return popupSize_; }
    // Keeps a pop-up above all other windows.
    void SetTopMost(bool topMost);
    bool IsTopMost() const { return topMost_; }
    // Centres the window on the emulated screen.
    void CenterWindow();
    // After the screen was turned: a full-screen window takes the new screen, a pop-up is
    // centred on it (made smaller where it no longer fits). The size change reaches OnSize.
    void FitToScreen();
    void SetCaption(const std::u16string& caption);
    std::u16string GetCaption() const { return caption_; }

    // Pop-ups: from a pen-down point, drags the window with the pen until it is lifted
    // (the caption drag of the handheld).
    void BeginCaptionDrag(const QPoint& globalPoint);

    virtual BOOL OnInitDialog() { return TRUE; }
    // Default command handling: a click on (or command) IDOK calls OnOK, IDCANCEL OnCancel.
    // Screens that override OnCommand pass the ids they do not handle on to this.
    void OnCommand(UINT id, Notify code) override;
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Dialogs whose modal loop is running, innermost last.
    static const std::vector<Dialog*>& ModalStack();
    static void SetModalHook(std::function<void(Dialog&)> hook);

protected:
    // Creates the window and calls OnInitDialog; shared by DoModal and Create.
    virtual bool CreateWindowAndInit();
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    UINT templateId_;
    bool fullScreen_ = true;
    bool topMost_ = false;
    QSize popupSize_;
    std::u16string caption_;
    QEventLoop* loop_ = nullptr;
    int result_ = 0;
    bool ending_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

// Turns the emulated screen (width and height swapped) and fits every open window to it:
// Ctrl+R in the program and "Orvek --rotate" end up here.
void TurnScreen();

}  // namespace platform::ui
