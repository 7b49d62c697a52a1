// orvek-cli update --notify: one desktop notice per new round, received by a stand-in
// notification service on a private session bus; without a bus, the same text on stdout.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "Spawn.h"
#include "UpdateFixture.h"
#include "saved/DrawNotice.h"
#include "store/DayFileStore.h"

namespace fs = std::filesystem;

// What a notification service receives, as the freedesktop service would.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString app, summary, body;
        QStringList actions;
    };
    std::vector<Received> received;
    std::size_t tapAfter = 0;  // the notice to tap (1 = first), 0 = none
    // Not owned. Must be set before a tap is asked for, because the tap is sent through it.
    QDBusConnection* bus = nullptr;
public slots:
    // The parameter types make up the D-Bus signature of the call, so the unused ones must stay.
    // The id returned is the count of notices so far, which starts at 1 because the protocol does
    // not allow 0.
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        received.push_back({app, summary, body, actions});
        const uint id = static_cast<uint>(received.size());
        // The tap is queued rather than sent here, so that the reply with the id leaves first; the
        // sender could not match a signal for an id it has not yet been given. It goes out when
        // RunCli next processes events.
        if (tapAfter == received.size()) {
            // The user taps the notice as soon as it shows.
            QMetaObject::invokeMethod(this, [this, id] {
                QDBusMessage tap = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                              QStringLiteral("org.freedesktop.Notifications"),
                                                              QStringLiteral("ActionInvoked"));
                // The action key must be one the notice offered; "default" is the first entry of
                // its action list.
                tap << id << QStringLiteral("default");
                bus->send(tap);
            }, Qt::QueuedConnection);
        }
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }
};

namespace {

// Qt allows one application object per process and its event loop needs one, so an existing object
// is reused. The arguments are static because Qt keeps references to them.
QCoreApplication* App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? app : QCoreApplication::instance();
}

// Runs the real command-line program as a child process against the in-process update server,
// while the test itself plays the desktop on a private bus.
class NoticeBusTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        App();
        // The program and its libraries are copied into the temporary install because RunCli
        // starts the copy there.
        for (const char* name : {"orvek-cli", "libKRCBL.so", "libOVVFFilter.so", "liborvek_platform.so"})
            fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/" + name, install.nativeRoot() + "/" + name,
                          fs::copy_options::overwrite_existing);
        // The default settings stand at round 359, so 361 as the newest leaves two rounds to
        // fetch, hence two notices.
        StartServer(361);
        // Entered for round 360 (4 16 23 25 35 40 + 27): four matches; for 361 two sets.
        SaveAwaiting({4, 16, 23, 25, 30, 31}, CalendarDate{2009, 10, 19});
        SaveAwaiting({1, 2, 3, 4, 5, 6}, CalendarDate{2009, 10, 26});
        SaveAwaiting({7, 8, 9, 10, 11, 12}, CalendarDate{2009, 10, 26});
    }
    void TearDown() override {
        // The check matters: busPid_ is -1 when no bus was started, and kill(-1) would signal
        // every process this user may signal.
        if (busPid_ > 0) {
            kill(busPid_, SIGTERM);
            // Collects the ended child, which would otherwise stay behind as a zombie.
            waitpid(busPid_, nullptr, 0);
        }
        UpdateTest::TearDown();
    }
    // Adds one set of numbers to a day's file by reading the day, appending and writing it back.
    // The list must hold exactly six numbers, the size of the array it is copied into.
    void SaveAwaiting(std::initializer_list<std::uint16_t> numbers, CalendarDate day) {
        DayFileStore store;
        std::vector<UserNumberRecord> records;
        // Without this the second set for 26 October would be written alone, without the first.
        if (store.LoadDay(day)) records = store.Records();
        std::uint16_t n[6];
        std::copy(numbers.begin(), numbers.end(), n);
        const std::uint16_t verify[kVerifySlots] = {};
        store.FillCurrentRecord(n, verify, 0, 1, 0, 0, 0, u"", static_cast<std::int16_t>(day.year),
                                static_cast<std::int16_t>(day.month), static_cast<std::int16_t>(day.day));
        records.push_back(store.CurrentRecord());
        ASSERT_TRUE(store.WriteDay(day, records));
    }
    // A private session bus; its address.
    std::string StartBus() {
        const std::string addressFile = install.nativeRoot() + "/../bus-address";
        // --nofork keeps the daemon as our direct child, so busPid_ is the process TearDown must
        // end. It prints its address to descriptor 1, which goes to the file polled below.
        busPid_ = SpawnProcess("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"},
                               {{}, addressFile, {}});
        // Waits for up to about two seconds (200 times 10 ms).
        for (int i = 0; i < 200; ++i) {
            std::string address = TempInstall::readFile(addressFile);
            // The closing newline shows that the address is complete; a partly written one is read
            // again.
            if (!address.empty() && address.back() == '\n') {
                address.pop_back();
                return address;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    // Runs orvek-cli while this thread answers the bus; its exit status.
    int RunCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, std::string* out) {
        const std::string outPath = install.nativeRoot() + "/../cli.out";
        // A copy, so that the entries set below replace any of the same name given by the caller.
        std::map<std::string, std::string> all = env;
        all["ORVEK_UPDATE_SERVER"] = server->BaseAddress();
        all["ORVEK_RESULTS_SITE"] = server->BaseAddress();
        all["ORVEK_REGISTRY"] = install.nativeRoot() + "/registry.db";
        const pid_t pid = SpawnProcess(install.nativeRoot() + "/orvek-cli", args, {all, outPath, {}});
        int status = 0;
        for (int i = 0; i < 3000; ++i) {
            // The child's Notify calls are answered here, on this thread. A plain blocking wait
            // would leave the child waiting for a reply while we wait for its end.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        *out = TempInstall::readFile(outPath);
        // A child ended by a signal gives -1, a value no exit status can have.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t busPid_ = -1;
};

TEST_F(NoticeBusTest, OneNoticePerNewRoundOnTheSessionBus) {
    const std::string address = StartBus();
    ASSERT_FALSE(address.empty());
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("fake"));
    ASSERT_TRUE(bus.isConnected());
    FakeNotifications fake;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake, QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is registered, so whoever finds the service also finds
    // its object.
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    fake.bus = &bus;
    fake.tapAfter = 2;
    // The program the tap opens, standing in for the real one: it notes how it was started.
    const std::string started = install.nativeRoot() + "/started.txt";
    TempInstall::writeFile(install.nativeRoot() + "/Orvek", "#!/bin/sh\necho \"$@\" > '" + started + "'\n");
    // The script needs the execute permission to be started like a program.
    fs::permissions(install.nativeRoot() + "/Orvek", fs::perms::owner_all);

    std::string out;
    ASSERT_EQ(RunCli({"update", "--server", "1", "--notify"},
                     {{"DBUS_SESSION_BUS_ADDRESS", address}, {"ORVEK_NOTICE_WAIT", "20"}}, &out),
              0)
        << out;
    // The checks below index both notices, so a wrong count must end the test here.
    ASSERT_EQ(fake.received.size(), 2u) << out;
    EXPECT_EQ(fake.received[0].app, QStringLiteral("Orvek"));
    EXPECT_EQ(fake.received[0].summary.toStdString(), "360회 4 16 23 25 35 40 + 27");
    // rfind with position 0 tests for a beginning. The saved set shares 4, 16, 23 and 25 with the
    // draw: four matches, fourth prize. The amount after the bracket is left open.
    EXPECT_EQ(fake.received[0].body.toStdString().rfind("저장한 1게임: 4등 1 (", 0), 0u) << fake.received[0].body.toStdString();
    EXPECT_NE(fake.received[0].body.toStdString().find(" · 최고 4개 일치"), std::string::npos);
    EXPECT_EQ(fake.received[1].summary.toStdString().rfind("361회 ", 0), 0u);
    EXPECT_NE(fake.received[1].body.toStdString().find("저장한 2게임: "), std::string::npos);
    // Actions come in pairs of key and label, so these two strings are a single action.
    EXPECT_EQ(fake.received[0].actions, (QStringList{QStringLiteral("default"), QStringLiteral("당첨결과 보기")}));
    // The notices are not printed when the service took them.
    EXPECT_EQ(out.find("360회 4 16 23"), std::string::npos) << out;
    // The tap opened the program on the result of both rounds, which lists the three sets.
    for (int i = 0; i < 200 && !fs::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(TempInstall::readFile(started), "--wincheck-result 360 361\n");
    std::vector<UserNumberRecord> sets;
    ASSERT_TRUE(CheckedSetsOfRounds(360, 361, &sets));
    // One set for round 360 and two for 361, in round order: index 0 is the fourth prize, index 1
    // the first set of 361.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].rank, 4);
    EXPECT_EQ(sets[1].round, 361);
    // Qt keeps connections by name for the whole process; without this a later connect as "fake"
    // would get the old one back.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
}

TEST_F(NoticeBusTest, WithoutABusTheNoticeGoesToStandardOutput) {
    std::string out;
    // An empty runtime folder, because D-Bus clients may look there for the user's bus; the
    // desktop's real one must not be found.
    fs::create_directories(install.nativeRoot() + "/runtime");
    ASSERT_EQ(RunCli({"update", "--server", "1", "--notify"},
                     {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + install.nativeRoot() + "/no-bus"},
                      {"XDG_RUNTIME_DIR", install.nativeRoot() + "/runtime"}},
                     &out),
              0)
        << out;
    const std::vector<std::string> lines = TextLines(out);
    // Counts only lines that match from end to end: round 360 or 361, six numbers, the bonus, then
    // the saved sets and the best match. Other output is passed over.
    int notices = 0;
    for (const std::string& line : lines)
        if (std::regex_match(line, std::regex(R"(36[01]회 (\d+ ){6}\+ \d+ · 저장한 \d게임: .* · 최고 \d개 일치)"))) ++notices;
    EXPECT_EQ(notices, 2) << out;
}

}  // namespace

#include "NoticeBusTest.moc"
