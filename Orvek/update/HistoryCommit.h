#pragma once
// Appending fetched rounds to the history as one all-or-nothing step.
//
// The three history files and "CurRound" (with "CurLottoNumber" and "CurLotteryDate")
// must always describe the same newest round. Appending to three files and then writing
// the settings cannot be made atomic directly, so the update goes through a small journal
// in "Data\System":
//   1. each history file that gains records is written completely anew as a sibling
//      "<name>.lif.new" (old bytes followed by the new records) and flushed to disk;
//   2. the journal "update.jnl" (new round, new sizes, the newest round's record) is
//      written to a sibling and renamed into place -- from this moment the update counts
//      as done;
//   3. each sibling is renamed over its ".lif", then the settings are written, then the
//      journal and the temporary info files are removed.
// A crash or failure before step 2 leaves the old history; the next start throws away the
// siblings. A crash after step 2 is finished by the next start. Either way the program
// never sees new files with the old round, or the other way round.
#include <functional>

// Finishes or discards an update that was interrupted. The program's start-up calls this
// once the install folder and the settings are available, before it reads the history;
// the updater calls it before every check and file update. True when the history is
// consistent afterwards (also when there was nothing to do).
bool RecoverInterruptedUpdate();

// Runs steps 1 to 3 on the temporary info files ("stcs.tmp", "info.tmp", "infod.tmp").
// Logs its own lines; false when the history was left as it was before (or, after the
// journal was written, when finishing it failed and the next start must finish it).
bool CommitHistoryUpdate();

// Points inside CommitHistoryUpdate where tests can fail or end the process.
enum class HistoryCommitPoint {
    StagedStatistics = 1,  // "stcs.lif.new" written
    StagedInfo,            // "info.lif.new" written
    StagedDetail,          // "infod.lif.new" written
    JournalWritten,        // the update now counts as done
    RenamedStatistics,
    RenamedInfo,
    RenamedDetail,
    SettingsWritten,
    JournalRemoved,
};
// The hook returns false to make the commit fail at that point as a real fault would.
// Empty = no hook. For tests only.
void SetHistoryCommitHook(std::function<bool(HistoryCommitPoint)> hook);
