// orvek-cli search FROM TO [STATE]: the saved-numbers search, one line per found set.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "saved/SavedDay.h"
#include "saved/SavedSearch.h"

namespace {

// Searches the saved sets between two days and prints date, numbers and draw state for each hit,
// separated by tabs. RunSearch fills a job with range and filter, runs it, and reads the results
// only when it ended with Done; otherwise it reports the day that failed.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

int RunSearch(const CliCall& call) {
    static const char* kTargets[] = {"all", "unused", "awaiting", "won", "notwon", "unusable"};
    CalendarDate from, to;
    int filter = StateFilterAll;
    if (!ParseIsoDate(call.Get("FROM"), &from) || !ParseIsoDate(call.Get("TO"), &to)) return call.Usage();
    // The position in kTargets is the filter number, so "won" gives 3. With no match, as when
    // STATE is left out, StateFilterAll stays.
    for (int i = 0; i < 6; ++i)
        if (call.Get("STATE") == kTargets[i]) filter = i;
    SavedSearchJob job;
    job.SetRange(from, to);
    job.SetFilter(filter);
    if (job.Run() != JobEnd::Done) {
        CliErr(DayReadFailedMessage(job.FailedDay()));
        return 1;
    }
    for (const SavedSearchHit& hit : job.Results())
        CliOut(U16(FormatIsoDate(hit.day)) + u"\t" + SetNumbersText(hit.Record()) + u"\t" +
               DrawStateText(hit.Record()));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunSearch, "search", "saved sets of a range",
                  {{CliArg::Value("FROM"), CliArg::Value("TO"),
                    CliArg::Choice("STATE", "all|unused|awaiting|won|notwon|unusable", true)}});
