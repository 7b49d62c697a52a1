#include "app/ui/SingleInstance.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstring>
#include <functional>

#include "platform/ui/Dialog.h"

namespace {

// Abstract socket address: a leading zero byte, then the name.
socklen_t MakeAddress(const std::string& key, sockaddr_un* addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    // Per user: another account's instance is not ours to find (nor to block us).
    const std::string name =
        "orvek-" + std::to_string(::getuid()) + "-" + std::to_string(std::hash<std::string>{}(key));
    std::memcpy(addr->sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// True when the process at the other end of the socket runs as this user.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(std::string key) : key_(std::move(key)) {}

SingleInstance::~SingleInstance() {
    delete notifier_;
    if (listener_ >= 0) ::close(listener_);
}

bool SingleInstance::Acquire(Request request) {
    sockaddr_un addr;
    socklen_t length = MakeAddress(key_, &addr);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return true;  // no way to tell: better to start than to refuse
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0 && ::listen(fd, 4) == 0) {
        listener_ = fd;
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
        return true;
    }
    ::close(fd);
    // Taken: another instance runs. Knock, so it comes to the front. Only an instance of
    // this user counts; anything else holding the name does not keep us from starting.
    bool ours = false;
    int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client >= 0) {
        if (::connect(client, reinterpret_cast<sockaddr*>(&addr), length) == 0 && PeerIsThisUser(client)) {
            ours = true;
            const char knock = static_cast<char>(request);
            (void)::write(client, &knock, 1);
        }
        ::close(client);
    }
    return !ours;
}

void SingleInstance::Accept() {
    for (;;) {
        int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) break;
        const bool fromThisUser = PeerIsThisUser(peer);
        // The request byte follows the connection at once; an old or silent caller that
        // sends nothing within a moment is taken as a plain knock.
        char request = kRaise;
        if (fromThisUser) {
            timeval wait{0, 200000};
            ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            if (::read(peer, &request, 1) != 1) request = kRaise;
        }
        ::close(peer);
        if (!fromThisUser) continue;
        if (request == kTurnScreen) {
            if (onTurn_) onTurn_();
        } else if (onActivate_) {
            onActivate_();
        }
    }
}

void RaiseProgramWindow() {
    QWidget* target = nullptr;
    const auto& stack = platform::ui::Dialog::ModalStack();
    if (!stack.empty()) target = stack.back();
    if (!target) target = QApplication::activeWindow();
    if (!target) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) target = w;
    }
    if (!target) return;
    target->showNormal();
    target->raise();
    target->activateWindow();
}
