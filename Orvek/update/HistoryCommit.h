#pragma once
// Appending fetched rounds to the history as one all-or-nothing step.
//
// The three history files and "CurRound" (with "CurLottoNumber" and "CurLotteryDate")
// must always describe the same newest round. Appending to three files and then writing
// the settings cannot be made atomic directly, so the update goes through a small journal
// "update.jnl" in "Data\System" (always written to a sibling, flushed and renamed in):
//   1. the journal notes the old and new length of each history file that gains records;
//   2. the new records are appended to each such file, which is flushed;
//   3. the journal is written again, marked complete -- from this moment the update counts
//      as done;
//   4. each file's new length is confirmed, then the settings are written, then the
//      journal and the temporary info files are removed.
// A crash or failure before step 3 leaves the old history: the files are cut back to their
// noted lengths (at once, or by the next start). A crash after step 3 is finished by the
// next start. Either way the program never sees new files with the old round, or the
// other way round, and an update costs what it appends, not the size of the history.
#include <functional>

// Finishes or discards an update that was interrupted. The program's start-up calls this
// once the install folder and the settings are available, before it reads the history;
// the updater calls it before every check and file update. True when the history is
// consistent afterwards (also when there was nothing to do).
bool RecoverInterruptedUpdate();

// Runs steps 1 to 4 on the temporary info files ("stcs.tmp", "info.tmp", "infod.tmp").
// Logs its own lines; false when the history was left as it was before (or, after the
// journal was written, when finishing it failed and the next start must finish it).
bool CommitHistoryUpdate();

// Points inside CommitHistoryUpdate where tests can fail or end the process.
enum class HistoryCommitPoint {
    StagedStatistics = 1,  // the new records appended to "stcs.lif" and flushed
    StagedInfo,            // ... to "info.lif"
    StagedDetail,          // ... to "infod.lif"
    JournalWritten,        // the update now counts as done
    RenamedStatistics,     // "stcs.lif" confirmed at its new length
    RenamedInfo,
    RenamedDetail,
    SettingsWritten,
    JournalRemoved,
};
// The hook returns false to make the commit fail at that point as a real fault would.
// Empty = no hook. For tests only.
void SetHistoryCommitHook(std::function<bool(HistoryCommitPoint)> hook);
