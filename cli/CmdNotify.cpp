// orvek-cli notify on|off|status: the after-draw notice's timer in the user's systemd.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Cli.h"
#include "NoticeUnits.h"
#include "base/PackageInstall.h"
#include "platform/FileSystem.h"

// Handed to posix_spawnp so that systemctl runs with this process's environment, through which it
// finds the user's session.
extern char** environ;

namespace {

// Both the unit name given to systemctl and the file name InstallUnitsForThisProgram writes, so
// the two must stay the same.
constexpr const char* kTimer = "orvek-notify.timer";
constexpr const char* kNoUserSystemd =
    "사용자 systemd에 연결할 수 없어 알림을 설정할 수 없습니다(systemctl --user). 로그인한 데스크톱 세션에서 다시 "
    "실행하십시오.";

// systemctl --user ARGS..., without a shell; its output (both streams) in *out.
int Systemctl(const std::vector<std::string>& args, std::string* out) {
    std::vector<std::string> all = {"systemctl", "--user"};
    all.insert(all.end(), args.begin(), args.end());
    // argv points into the strings of all, so all must not change after this loop until the child
    // is started. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error go into the same pipe, so an error text reaches the
    // caller through out as well.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, 0 meaning the child was started.
    const int rc = posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    char buf[4096];
    ssize_t n;
    // Reading ends when no write end is open any more, which is why the parent's own was closed
    // above; otherwise this would wait forever. Emptying the pipe before waitpid also keeps a
    // child with much output from blocking on a full one. Without out the text is read and
    // dropped.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        if (out) out->append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child's exit code, or -1 when a signal ended it, the same value as for a failed pipe or
    // start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// A build (not the package) has no units in the system's user-unit folder: they go to the
// user's own, starting this orvek-cli.
bool InstallUnitsForThisProgram() {
    namespace fs = std::filesystem;
    std::string config;
    // XDG_CONFIG_HOME counts only as an absolute path; otherwise HOME is used, so /home/u gives
    // /home/u/.config/systemd/user.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') config = x;
    else if (const char* h = std::getenv("HOME"); h && *h) config = std::string(h) + "/.config";
    else return false;
    const fs::path folder = fs::path(config) / "systemd" / "user";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    std::string service = kNoticeServiceUnit;
    const std::string exe = platform::ToNativePath(platform::GetModuleFileName());
    const std::string from = "ExecStart=/usr/bin/orvek-cli";
    if (auto at = service.find(from); at != std::string::npos) service.replace(at, from.size(), "ExecStart=" + exe);
    const std::string timer = kNoticeTimerUnit;
    // The timer is written only once the service is in place, so a failure in between leaves no
    // new timer without its service.
    return platform::ReplaceFileDurably((folder / "orvek-notify.service").string(), {{service.data(), service.size()}}) &&
           platform::ReplaceFileDurably((folder / kTimer).string(), {{timer.data(), timer.size()}});
}

int RunNotify(const CliCall& call) {
    std::string probe;
    // A harmless query that needs the user's systemd to answer. It runs before every choice, so
    // nothing is written or switched when there is no connection.
    if (Systemctl({"show-environment"}, &probe) != 0) {
        CliErr(std::string_view(kNoUserSystemd));
        return 1;
    }
    const std::string& what = call.Get("WHAT");
    std::string out;
    if (what == "on") {
        // With a package folder the whole right side is skipped. Otherwise the units are written
        // first and daemon-reload then makes systemd read them, before enable asks for the timer.
        if (PackageCopyFolder().empty() && (!InstallUnitsForThisProgram() || Systemctl({"daemon-reload"}, &out) != 0)) {
            CliErr("알림을 켤 수 없습니다: 알림 작업 파일을 만들 수 없습니다. " + Trimmed(out));
            return 1;
        }
        // enable alone would only take effect later; --now also starts the timer at once.
        if (Systemctl({"enable", "--now", kTimer}, &out) != 0) {
            CliErr("알림을 켤 수 없습니다: " + Trimmed(out));
            return 1;
        }
        CliOut(std::string_view("알림을 켰습니다: 토요일 21:00(한국 시간)부터 30분마다 새 회차를 확인합니다(일요일 12:00까지)."));
        return 0;
    }
    if (what == "off") {
        if (Systemctl({"disable", "--now", kTimer}, &out) != 0) {
            CliErr("알림을 끌 수 없습니다: " + Trimmed(out));
            return 1;
        }
        CliOut(std::string_view("알림을 껐습니다."));
        return 0;
    }
    std::string enabled;
    // is-enabled also exits with a failure code for a disabled timer, so the code is ignored and
    // the text decides. Anything but exactly "enabled", an error text included, shows as off.
    Systemctl({"is-enabled", kTimer}, &enabled);
    const bool on = Trimmed(enabled) == "enabled";
    CliOut(std::string("알림\t") + (on ? "켜짐" : "꺼짐"));
    if (on) {
        std::string next;
        // The line is left out when systemd names no next time.
        if (Systemctl({"show", kTimer, "-p", "NextElapseUSecRealtime", "--value"}, &next) == 0 && !Trimmed(next).empty())
            CliOut("다음 확인\t" + Trimmed(next));
    }
    // Status ends with 0 whether the timer is on or off; a script has to read the text.
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunNotify, "notify", "the after-draw notice's timer (systemctl --user)",
                  {{CliArg::Choice("WHAT", "on|off|status")}});
