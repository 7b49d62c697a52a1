// orvek-cli details YYYY-MM-DD INDEX: the rows of one saved set's details sheet.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "saved/SavedDay.h"
#include "saved/SavedSetDetails.h"

namespace {

int RunDetails(const CliCall& call) {
    CalendarDate day;
    std::vector<int> index;
    // The one INDEX is handed over as a list of one, so its value is read from index[0] below.
    if (!ParseIsoDate(call.Get("YYYY-MM-DD"), &day) || !ParseIndexes({call.Get("INDEX")}, &index)) return call.Usage();
    std::vector<UserNumberRecord> records;
    if (!LoadSavedDay(day, &records)) {
        CliErr(DayReadFailedMessage(day));
        return 1;
    }
    // Indexes count from 0: with three records 0 to 2 pass and 3 is refused, and an empty day
    // refuses them all. A negative value would turn into a huge one in the cast and be refused
    // too.
    if (static_cast<std::size_t>(index[0]) >= records.size()) {
        CliErr(std::u16string_view(u"선택된 번호가 없습니다."));
        return 1;
    }
    // The reference points into records, which must stay unchanged while the rows are built.
    const UserNumberRecord& r = records[static_cast<std::size_t>(index[0])];
    CliOut(SetNumbersText(r));
    for (const DetailRow& row : BasicInfoRows(r)) CliOut(row.first + u"\t" + row.second);
    for (const DetailRow& row : VerifyResultRows(r)) CliOut(row.first + u"\t" + row.second);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunDetails, "details", "the details of one saved set",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Value("INDEX")}});
