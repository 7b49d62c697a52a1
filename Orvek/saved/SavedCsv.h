#pragma once
// Saved sets as CSV (UTF-8, one header line, one line per set), for backups and for moving
// sets between installs. orvek-cli "export" / "import" and the manager screen use these.
//
// Columns: day, n1 ... n6, unusable, awaiting, checked, round, rank, amount, r1 ... r9,
// registered (the registration date), state (the state text, for people; not read back).
// Dates are YYYY-MM-DD; a field holding a comma or a quote is quoted.
//
// An import is one saved-sets change for the whole file: every set appended to its day
// exactly as given and the days recounted, or (a bad line, a full day, a failed write)
// nothing at all. The file is read in pieces, so memory does not grow with it; one larger
// than kImportMaxBytes is refused before it is read. The install keeps a fingerprint of
// every imported file ("Data\System\imported.lst"), so the same file a second time adds
// nothing unless asked again.
#include <cstdint>
#include <istream>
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

inline constexpr std::uint64_t kImportMaxBytes = 64ull << 20;
// "CSV 파일이 너무 큽니다(64MB까지 가져올 수 있습니다)."
std::u16string ImportTooLargeMessage();

// Imports the CSV read from `in`; *sets counts the sets added. `again`: also a file that
// was imported before. False with *error (nothing added).
bool ImportSavedSets(std::istream& in, bool again, std::u16string* error, int* sets);
bool ImportSavedSets(std::string_view text, bool again, std::u16string* error, int* sets);
bool ImportSavedSetsFile(const std::string& nativePath, bool again, std::u16string* error, int* sets);
