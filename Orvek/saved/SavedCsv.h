#pragma once
// Saved sets as CSV (UTF-8, one header line, one line per set), for backups and for moving
// sets between installs. orvek-cli "export" / "import" and the manager screen use these.
//
// Columns: day, n1 ... n6, unusable, awaiting, checked, round, rank, amount, r1 ... r9,
// registered (the registration date), state (the state text, for people; not read back).
// Dates are YYYY-MM-DD; a field holding a comma or a quote is quoted.
//
// An import checks every line before anything is written; then each day gets its sets
// appended exactly as given, in one write of the day file and one recount.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/CalendarDate.h"
#include "store/UserRecords.h"

extern const char kSavedCsvHeader[];

// One line (without the line break) for a set saved under `day`.
std::string SavedCsvLine(const CalendarDate& day, const UserNumberRecord& record);
// The header and every set saved from ... to; false with *failedDay when a day file cannot
// be read.
bool ExportSavedSets(const CalendarDate& from, const CalendarDate& to, std::string* csv, CalendarDate* failedDay);

struct SavedCsvRow {
    CalendarDate day;
    UserNumberRecord record;
};
// Checks and reads the whole text; on the first bad line *error names it (line 1 is the
// header) and *rows is empty.
bool ParseSavedCsv(std::string_view text, std::vector<SavedCsvRow>* rows, std::u16string* error);

// Parses, then writes day by day (ascending). On a write failure *error names the day that
// failed and the days already written; *written lists those days.
bool ImportSavedSets(std::string_view text, std::u16string* error, std::vector<CalendarDate>* written, int* sets);
