#pragma once
// One change of the saved sets, all or nothing: saving a set, a ticket, a state change or a
// delete on the day list, an import, the winning check. Every one of them goes through
// this object, which also keeps the month summaries right: the summary entry of every day
// the change touches is recounted from the day's new content inside the same change.
//
//     SavedSetsChange change;                 // takes the install lock
//     change.ReadDay(day, &records);          // the day as the change sees it
//     change.PutDay(day, records);            // new content, written beside the old file
//     change.Commit();                        // Done, or why not
//
// How it stays whole: each new day file and month summary is written beside its file
// ("DD.udf.<pid>.new"), its name first recorded in the journal "Data\User\saved.jnl"; at
// the commit all of them are synced in one group, a commit line with a checksum ends the
// journal and is synced, then every new file is renamed over its old one and the journal
// goes. A change that ends without Commit, or that fails in it, deletes what it wrote. A
// process killed on the way leaves the journal, and the next writer (every change, and the
// start of either front end) finishes it when it has its commit line, or throws its files
// away when it has not, and recounts the summaries of the days it names.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/InstallLock.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

// A day holds at most as many sets as its counts in the month summary can hold.
inline constexpr std::size_t kMaxSetsPerDay = 65535;

inline constexpr const char16_t* kMessageBusy = u"다른 작업이 진행중입니다";

enum class SavedChangeEnd {
    Done,
    Busy,         // another writer holds the install (Holder() names it)
    DayFull,      // a day would hold more than kMaxSetsPerDay sets
    ReadFailed,   // a day file or summary could not be read
    WriteFailed,  // a new file could not be written, synced or renamed
};

class SavedSetsChange {
public:
    // Waits for the install lock up to its stated time.
    SavedSetsChange();
    explicit SavedSetsChange(int lockWaitMs);
    ~SavedSetsChange();
    SavedSetsChange(const SavedSetsChange&) = delete;
    SavedSetsChange& operator=(const SavedSetsChange&) = delete;

    bool Locked() const { return lock_.Held(); }
    // The writer that kept the lock (see platform::InstallLock).
    const std::string& Holder() const { return lock_.Holder(); }
    // Done until the first failure; then that failure (every later call fails with it).
    SavedChangeEnd End() const { return end_; }

    // The day's sets as this change leaves them so far (the file's while untouched).
    bool ReadDay(const CalendarDate& day, std::vector<UserNumberRecord>* records);
    // The day's new content.
    bool PutDay(const CalendarDate& day, const std::vector<UserNumberRecord>& records);
    // One set added behind the day's sets without holding the day in memory (the import:
    // its memory does not grow with the file).
    bool AppendToDay(const CalendarDate& day, const UserNumberRecord& record);
    // Only the day's summary entry recounted from its file (a repair).
    bool RecountDay(const CalendarDate& day);
    // Another small file replaced in the same change (a device path in the install).
    bool PutFile(const std::u16string& devicePath, const std::string& bytes);
    // The owed winning check: from round `first` on once committed (0: none owed).
    void SetRoundsToCheck(int first);
    // Days this change touches, ascending.
    std::vector<CalendarDate> Days() const;
    // Sets the change adds or changes so far on `day` (its record count).
    std::size_t DaySetCount(const CalendarDate& day) const;

    SavedChangeEnd Commit();

private:
    struct Staged {
        std::string target;   // native path of the file replaced
        std::string fresh;    // the new file beside it
        bool remove = false;  // the target is deleted instead
    };
    struct DayState {
        std::size_t staged = 0;  // index into staged_
        DayCounts counts{};
        std::size_t records = 0;
    };

    SavedChangeEnd Fail(SavedChangeEnd end);
    bool Begin();
    bool Note(const Staged& s);
    bool StageDay(const CalendarDate& day, DayState** state);
    bool FlushAppend();
    void MakeFolderOf(const std::string& target);
    void Discard();

    platform::InstallLock lock_;
    SavedChangeEnd end_ = SavedChangeEnd::Done;
    bool committed_ = false;
    int journalFd_ = -1;
    std::string journalPath_;
    std::string journalText_;  // what the journal holds so far, for the commit's checksum
    std::vector<Staged> staged_;
    std::map<CalendarDate, DayState> days_;
    std::map<std::string, std::size_t> files_;  // target -> index into staged_
    int roundsToCheck_ = -1;                    // -1: unchanged
    // The import's day being appended to.
    CalendarDate appendDay_{};
    int appendFd_ = -1;
    std::string appendBuffer_;
    std::string madeFolder_;
};

// Counts of a day's sets as its month summary entry holds them.
DayCounts CountDaySets(const std::vector<UserNumberRecord>& records);
void CountDaySet(const UserNumberRecord& record, DayCounts* counts);

// Finishes or throws away a change that was interrupted; the caller holds the install lock.
// True when nothing was left or it was put right.
bool RecoverInterruptedSavedChange();

// The first round whose winning check is owed ("Data\User\check.due"), 0 when none.
int RoundsToCheckFrom();
// Records that rounds from `first` on are owed a check (kept at the smaller round when one
// is owed already); durable. The caller holds the install lock.
bool MarkRoundsToCheck(int first);

// The writer that last kept a change of this thread from the lock ("orvek-cli 4242").
const std::string& LastBusyHolder();
// The line orvek-cli adds under "다른 작업이 진행중입니다": "잠금: orvek-cli 4242".
std::u16string BusyHolderLine();
