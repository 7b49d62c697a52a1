/*
 * Sends desktop notices through the session bus's notification service and can wait for the user
 * to tap one. The constructor connects to the bus and subscribes a watcher to the service's
 * signals; Send then records in that watcher the id of each notice that carries an action.
 * WaitForTap runs a local event loop over the same state until a tap, the closing of the last
 * recorded notice, or the timeout.
 */
#include "platform/DesktopNotice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <set>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// QCoreApplication keeps referring to argc and argv for its whole life, so they need static
// storage.
int g_argc = 1;
char g_name[] = "orvek";
char* g_argv[] = {g_name, nullptr};

// Receives the service's signals about the notices sent.
class TapWatcher : public QObject {
    Q_OBJECT
public:
    // Ids of sent notices that can still be tapped; the service's signals may also concern other
    // programs' notices, which onAction filters out by this set.
    std::set<uint> open;
    bool tapped = false;
public slots:
    void onAction(uint id, const QString& key) {
        if (!open.count(id) || key != QStringLiteral("default")) return;
        tapped = true;
        emit changed();
    }
    void onClosed(uint id, uint) {
        open.erase(id);
        emit changed();
    }
signals:
    void changed();
};

}  // namespace

struct DesktopNotifier::Impl {
    // Qt's D-Bus needs an application object for its event dispatch; made when the caller
    // has none, for the notifier's life.
    std::unique_ptr<QCoreApplication> app;
    bool connected = false;
    bool listening = false;
    TapWatcher watcher;
};

DesktopNotifier::DesktopNotifier() : impl_(new Impl) {
    // With neither variable set, connected stays false, no application object is made and Send
    // answers NoBus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    if (!QCoreApplication::instance()) impl_->app = std::make_unique<QCoreApplication>(g_argc, g_argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    impl_->connected = bus.isConnected();
    if (!impl_->connected) return;
    // Both subscriptions must succeed, otherwise WaitForTap returns without waiting.
    impl_->listening =
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &impl_->watcher,
                    SLOT(onAction(uint, QString))) &&
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &impl_->watcher,
                    SLOT(onClosed(uint, uint)));
}

DesktopNotifier::~DesktopNotifier() { delete impl_; }

NoticeResult DesktopNotifier::Send(const DesktopNotice& notice) {
    if (!impl_->connected) return NoticeResult::NoBus;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.interface() || !bus.interface()->isServiceRegistered(kService).value()) return NoticeResult::NoService;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QStringList actions;
    // Actions go as key and label pairs; the key "default" is the one onAction accepts.
    if (!notice.actionLabel.empty()) actions << QStringLiteral("default") << Q(notice.actionLabel);
    QVariantMap hints;
    if (!notice.desktopEntry.empty())
        hints.insert(QStringLiteral("desktop-entry"), QString::fromStdString(notice.desktopEntry));
    // Id 0 asks for a new notice rather than replacing one, and -1 leaves the display time to the
    // service.
    call << Q(notice.appName) << uint(0) << QString() << Q(notice.summary) << Q(notice.body) << actions << hints
         << int(-1);
    QDBusReply<uint> reply = bus.call(call, QDBus::Block, 10000);
    if (!reply.isValid()) return NoticeResult::NoService;
    if (!notice.actionLabel.empty()) impl_->watcher.open.insert(reply.value());
    return NoticeResult::Sent;
}

bool DesktopNotifier::WaitForTap(int seconds) {
    if (!impl_->listening || seconds <= 0) return impl_->watcher.tapped;
    QEventLoop loop;
    // Using the loop as context ends the connection with it, so the lambda's references cannot
    // outlive this call.
    QObject::connect(&impl_->watcher, &TapWatcher::changed, &loop, [&] {
        if (impl_->watcher.tapped || impl_->watcher.open.empty()) loop.quit();
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    // Handles signals already waiting. A quit before exec has no effect, hence the second look at
    // the state below.
    QCoreApplication::processEvents();
    if (!impl_->watcher.tapped && !impl_->watcher.open.empty()) loop.exec();
    return impl_->watcher.tapped;
}

}  // namespace platform

#include "DesktopNotice.moc"
