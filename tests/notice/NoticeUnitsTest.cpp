// The after-draw notice's user units as shipped, and `notify` where no user systemd runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// systemd-analyze checks the units as the user manager would load them (the program the
// service starts must exist, so it is pointed at the build's orvek-cli).
TEST(NoticeUnits, ShippedServiceAndTimerVerify) {
    TempInstall install;
    const std::string dir = install.nativeRoot() + "/units";
    fs::create_directories(dir + "/runtime");
    std::string service = TempInstall::readFile(ORVEK_SOURCE_DIR "/packaging/systemd/orvek-notify.service");
    const std::string from = "ExecStart=/usr/bin/orvek-cli";
    ASSERT_NE(service.find(from + " update --notify\n"), std::string::npos);
    service.replace(service.find(from), from.size(), "ExecStart=" + std::string(ORVEK_INSTALL_DIR) + "/orvek-cli");
    TempInstall::writeFile(dir + "/orvek-notify.service", service);
    fs::copy_file(ORVEK_SOURCE_DIR "/packaging/systemd/orvek-notify.timer", dir + "/orvek-notify.timer");
    const ShellRun verify = RunShellJoined("cd " + Quote(dir) + " && XDG_RUNTIME_DIR=" + Quote(dir + "/runtime") +
                                           " systemd-analyze verify --user --man=no ./orvek-notify.timer ./orvek-notify.service");
    EXPECT_EQ(verify.exitCode, 0) << verify.out;
    EXPECT_EQ(verify.out, "");
    // Every entry is a Saturday evening or Sunday morning in Korea.
    const ShellRun next = RunShellJoined("systemd-analyze calendar --iterations=2 'Sat *-*-* 21..23:00,30:00 Asia/Seoul'");
    EXPECT_EQ(next.exitCode, 0) << next.out;
}

TEST(NoticeUnits, NotifyWithoutAUserSystemdSaysSo) {
    TempInstall install;
    install.installCli();
    install.installShippedHistory();
    fs::create_directories(install.nativeRoot() + "/runtime");
    const std::string env = "XDG_RUNTIME_DIR=" + install.nativeRoot() + "/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=" +
                            install.nativeRoot() + "/no-bus HOME=" + install.nativeRoot() +
                            " XDG_CONFIG_HOME=" + install.nativeRoot() + "/config";
    for (const char* what : {"on", "off", "status"}) {
        SCOPED_TRACE(what);
        const TempInstall::CliResult r = install.runCli(std::string("notify ") + what, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "사용자 systemd에 연결할 수 없어 알림을 설정할 수 없습니다(systemctl --user). 로그인한 데스크톱 세션에서 "
                  "다시 실행하십시오.\n");
    }
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/config/systemd"));  // nothing written
    EXPECT_EQ(install.runCli("notify", env).exitCode, 1);
}

}  // namespace
