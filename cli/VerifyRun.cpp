/*
 * Runs a verification for the command line with a VerifyFrontEnd and turns its outcome into an
 * exit code, with a message on stderr for anything but Done.
 */
#include "VerifyRun.h"

#include <string>

#include "Cli.h"

VerifyOutcome RunVerificationFromCli(const VerifyRequest& request) {
    VerifyFrontEnd plain;
    return RunVerification(request, plain);
}

int ReportVerifyOutcome(const VerifyOutcome& outcome, std::string_view command, std::string_view work) {
    const std::string prefix = "orvek-cli " + std::string(command) + ": ";
    switch (outcome.status) {
    case VerifyStatus::Done: return 0;
    case VerifyStatus::NoHistory:
        CliErr(prefix +
               "no draw history to verify against "
               "(Data\\System\\stcs.lif is missing, unreadable or empty)");
        return 1;
    case VerifyStatus::TimedOut:
        CliErr(std::u16string_view(u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오."));
        return 2;
    // Every status without a case of its own ends here as exit 1, so a newly added one is reported
    // as a failure.
    default: CliErr(prefix + "the " + std::string(work) + " did not complete"); return 1;
    }
}
