/*
 * Takes a prepared job through a fixed sequence, history first, then filters, then the run, and
 * turns each way of failing into a stderr message and an exit code.
 */
#include "VerifyRun.h"

#include <string>

#include "Cli.h"
#include "combination/VerifyJob.h"

int RunVerifyJobFromCli(VerifyJob& job, std::string_view command, std::string_view work,
                        const FilterSwitches* switches) {
    const std::string prefix = "orvek-cli " + std::string(command) + ": ";
    if (!job.LoadHistory() || job.History().empty()) {
        CliErr(prefix +
               "no draw history to verify against "
               "(Data\\System\\stcs.lif is missing, unreadable or empty)");
        return 1;
    }
    if (switches) job.SetFilterSwitches(*switches);
    else job.ReadFilterSwitches();
    const VerifyJobEnd end = job.Run();
    // Tested ahead of the end state, so a timeout keeps its own message and code whatever Run
    // returned.
    if (job.TimedOut()) {
        CliErr(std::u16string_view(u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오."));
        return 2;
    }
    if (end != VerifyJobEnd::Done) {
        CliErr(prefix + "the " + std::string(work) + " did not complete");
        return 1;
    }
    return 0;
}
