#pragma once
// One program per install folder at a time. The first start listens on a local socket in
// the abstract namespace (nothing is created on storage, and the name goes away with the
// process); a second start finds it, asks the first to come to the front and ends.
#include <QObject>
#include <functional>
#include <string>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(std::string key);
    ~SingleInstance() override;

    // What a second start asks of the first.
    enum Request : char { kRaise = 'R', kTurnScreen = 'T' };
    // True when this process is the first; false when another runs (it has been given
    // the request: come to the front, or turn its screen).
    bool Acquire(Request request = kRaise);
    // Called in the first process whenever a second start knocks.
    void SetActivationHandler(std::function<void()> handler) { onActivate_ = std::move(handler); }
    // Called in the first process when a second start asks it to turn the screen.
    void SetTurnScreenHandler(std::function<void()> handler) { onTurn_ = std::move(handler); }

private:
    void Accept();

    std::string key_;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onActivate_;
    std::function<void()> onTurn_;
};

// Brings the innermost running screen (or any top-level window) to the front.
void RaiseProgramWindow();
