#pragma once
// The application object: start-up in a fixed order, then the home screen as the
// program's main loop. Any start-up failure shows one message box and ends the process.
#include <chrono>

class CMainDlg;

class CMainApp {
public:
    // Runs start-up and the home screen; always false (the process ends afterwards).
    bool InitInstance();

    // The pause after the skins are loaded (one second; tests shorten it).
    void SetStartupPause(std::chrono::milliseconds pause) { pause_ = pause; }
    // Whether the home screen was reached in the last InitInstance.
    bool ReachedMainScreen() const { return reachedMainScreen_; }

    // Once the home screen is up, the winning-check result of rounds first..last (the
    // program started from a tap on the after-draw notice).
    void ShowResultAtStart(int first, int last) {
        resultFirst_ = first;
        resultLast_ = last;
    }

    static CMainApp* Instance();
    CMainDlg* MainWindow() const { return mainWindow_; }

private:
    std::chrono::milliseconds pause_{1000};
    bool reachedMainScreen_ = false;
    CMainDlg* mainWindow_ = nullptr;
    int resultFirst_ = 0, resultLast_ = -1;
};
