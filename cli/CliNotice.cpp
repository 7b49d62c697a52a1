/*
 * Sends one desktop notice per round that has a draw record, falling back to a line on standard
 * output for each one that was not sent. After the last round it waits once for a tap, and a tap
 * starts the desktop program on the whole range of rounds.
 */
#include "CliNotice.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "platform/DesktopNotice.h"
#include "platform/FileSystem.h"
#include "saved/DrawNotice.h"
#include "store/DrawFiles.h"

extern char** environ;

namespace {

int TapWaitSeconds() {
    int seconds = 0;
    // An unset, malformed or out-of-range value (over 86400 seconds) counts as 0.
    const char* v = std::getenv("ORVEK_NOTICE_WAIT");
    return v && ParseDecimalInt(v, 0, 24 * 3600, &seconds) ? seconds : 0;
}

// The program beside this orvek-cli, started on the winning-check result of the rounds.
void OpenResult(int first, int last) {
    // The program file beside this one (a package's user install folder holds neither).
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n))
                            : platform::ToNativePath(platform::GetModuleFileName());
    // Keeps the folder with its slash: "/opt/app/orvek-cli" becomes "/opt/app/Orvek".
    exe = exe.substr(0, exe.find_last_of('/') + 1) + "Orvek";
    // argv takes writable char pointers, so the arguments live in named strings that last until
    // the spawn has returned.
    std::string a = "--wincheck-result", b = std::to_string(first), c = std::to_string(last);
    char* argv[] = {exe.data(), a.data(), b.data(), c.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0)
        CliErr("orvek-cli: " + exe + " could not be started");
}

}  // namespace

void SendDrawNotices(int first, int last, const std::vector<UserNumberRecord>& checked) {
    platform::DesktopNotifier notifier;
    bool sent = false;
    for (int round = first; round <= last; ++round) {
        DrawRecord draw{};
        // A round without a readable record is skipped, and the later ones still get their
        // notices.
        if (!ReadDrawRecord(round, &draw)) continue;
        const DrawNoticeText text = BuildDrawNotice(draw, checked);
        platform::DesktopNotice notice;
        notice.appName = u"Orvek";
        notice.summary = text.summary;
        notice.body = text.body;
        notice.actionLabel = u"당첨결과 보기";
        notice.desktopEntry = "orvek";
        if (notifier.Send(notice) == platform::NoticeResult::Sent) {
            sent = true;
        } else {
            CliOut(text.Line());
        }
    }
    // Waits only if at least one notice went out, since otherwise there is nothing to tap.
    if (sent && notifier.WaitForTap(TapWaitSeconds())) OpenResult(first, last);
}
