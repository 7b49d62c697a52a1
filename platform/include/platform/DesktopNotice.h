#pragma once
// A desktop notification through the freedesktop notification service on the user's
// session bus (org.freedesktop.Notifications). Without a session bus or without the
// service the sender is told so and can say the same text another way.
#include <string>

namespace platform {

struct DesktopNotice {
    std::u16string appName;      // "Orvek"
    std::u16string summary;      // the first line
    std::u16string body;         // the text under it
    std::u16string actionLabel;  // the label of the default action (a tap on the notice); empty: none
    std::string desktopEntry;    // the desktop file name without ".desktop", for the icon and grouping
};

enum class NoticeResult {
    Sent,
    NoBus,      // no session bus to talk to (a server, a console, a container)
    NoService,  // a bus without a notification service, or the service refused
};

// One sender's notices: it listens for taps from its construction on, so a tap that comes
// the moment a notice shows is not missed.
class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    NoticeResult Send(const DesktopNotice& notice);
    // Waits until a notice sent here is tapped (true), all of them are closed, or `seconds`
    // pass (false).
    bool WaitForTap(int seconds);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace platform
