/*
 * Changes the saved number sets so that a batch of day files, month summaries and other files
 * takes effect as a whole or not at all. Under the install lock, each changed file is first
 * written beside its target and named in a journal; Commit adds the recounted summaries, syncs the
 * new files, writes a checksummed commit line and then renames them into place. The first failure
 * is kept in end_ and stops later steps, and an uncommitted change is discarded by its destructor.
 * Recovery reads a journal left behind and finishes or undoes it, depending on the commit line.
 */
#include "store/SavedSetsChange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

#include "base/Globals.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "store/DayFileStore.h"

namespace {

constexpr const char16_t* kWriteFailed = u"사용자정보파일 쓰기에 실패했습니다.[파일경로:%s]\n";
constexpr const char16_t* kOpenFailed = u"사용자정보파일 열기에 실패했습니다.[파일경로:%s]\n";
constexpr const char16_t* kReadFailed = u"사용자정보파일 읽기에 실패했습니다.[파일경로:%s]\n";
constexpr const char kJournalHead[] = "OVSJ1 ";  // then the writer's process id
// Marks a day that is counted but has no new file. Zero cannot serve, because it is the index of
// the first entry in staged_.
constexpr std::size_t kNoStage = std::numeric_limits<std::size_t>::max();
// Up to this many new files are synced one by one; beyond it one sync of the file system is
// cheaper than a flush per file.
constexpr std::size_t kSyncEachUpTo = 8;

// Set when a change finds the lock taken and not cleared by a later success, so it names the
// holder at this thread's last refused attempt.
thread_local std::string t_busyHolder;
// Changes open in this process: a journal found while one is open is its own.
int g_openChanges = 0;

// The trailing slash lets callers append relative paths directly and lets Relative cut the root
// off by a plain prefix comparison.
std::string InstallRoot() {
    std::string root = platform::ToNativePath(FixedText(g_appGlobals.installPath));
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}
std::string JournalPath() { return InstallRoot() + "Data/User/saved.jnl"; }
std::string MarkPath() { return InstallRoot() + "Data/User/check.due"; }
std::string Native(const std::u16string& device) { return platform::ToNativePath(device); }
// The new file sits in its target's folder, so the rename stays within one directory. With pid
// 4242, "17.udf" becomes "17.udf.4242.new"; recovery rebuilds that name from the pid in the
// journal head and SweepLeftovers matches the same pattern, so all three must change together.
std::string FreshName(const std::string& target, long pid) { return target + "." + std::to_string(pid) + ".new"; }
std::string FreshName(const std::string& target) { return FreshName(target, static_cast<long>(::getpid())); }

std::string Relative(const std::string& native) {
    const std::string root = InstallRoot();
    return native.compare(0, root.size(), root) == 0 ? native.substr(root.size()) : native;
}

// FNV-1a over the journal text. Commit and recovery must compute it alike, or a finished change
// would be taken for an interrupted one and undone. The unsigned char keeps bytes above 127, as in
// non-ASCII paths, from being sign-extended.
std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A single write may take only part of the data or be interrupted by a signal, so it repeats until
// all is out. A size of zero succeeds without a write.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// On a read error *out keeps what was read so far, so the result must be checked. *missing is set
// only when the file does not exist; other open failures leave it false, which lets callers treat
// absence as empty and the rest as an error.
bool ReadAll(const std::string& path, std::string* out, bool* missing = nullptr) {
    out->clear();
    if (missing) *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out->append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// fsync flushes the file itself, not just what this descriptor wrote, so a read-only descriptor
// opened after the writer closed its own is enough.
bool SyncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string SerializeRecords(const std::vector<UserNumberRecord>& records) {
    std::string bytes(records.size() * kUserNumberRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        SerializeUserNumberRecord(records[i],
                                  reinterpret_cast<std::uint8_t*>(bytes.data()) + i * kUserNumberRecordSize);
    return bytes;
}

// "Data/User/YYYY/MM/DD.udf" -> the day; false for anything else (summaries, other files).
bool DayOfRelative(const std::string& relative, CalendarDate* day) {
    int y = 0, m = 0, d = 0;
    char tail[8] = {};
    if (std::sscanf(relative.c_str(), "Data/User/%4d/%2d/%2d.%3s", &y, &m, &d, tail) != 4) return false;
    if (std::strcmp(tail, "udf") != 0 || d < 1) return false;
    *day = CalendarDate{y, m, d};
    return day->IsValid();
}

// Puts the day's entry of its month summary right from the day file, outside any change
// (recovery). Nothing is written when it is right already.
void RecountFromFile(const CalendarDate& day) {
    DayFileStore store;
    if (!store.LoadDay(day) || !store.LoadMonthSummary(day)) return;
    MonthSummary summary = store.Summary();
    const DayCounts counts = CountDaySets(store.Records());
    if (std::memcmp(&summary.days[day.day - 1], &counts, sizeof counts) == 0) return;
    summary.days[day.day - 1] = counts;
    const std::string path = Native(DayFileStore::GetDayFilePath(day, true));
    std::string bytes;
    ReadAll(path, &bytes);
    // The file's own bytes are the base, so anything stored behind the summary survives the
    // rewrite. A missing or short file is filled up with zeros first.
    if (bytes.size() < kMonthSummarySize) bytes.resize(kMonthSummarySize, '\0');
    SerializeMonthSummary(summary, reinterpret_cast<std::uint8_t*>(bytes.data()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The same ending as FreshName gives, so that SweepLeftovers also finds this file if the
    // process dies before the rename.
    const std::string suffix = "." + std::to_string(::getpid()) + ".new";
    platform::ReplaceOptions options;
    options.newSuffix = suffix.c_str();
    if (!platform::ReplaceFileDurably(path, {{bytes.data(), bytes.size()}}, options))
        ORVEK_LOG(LOG_ERROR, kWriteFailed, DayFileStore::GetDayFilePath(day, true).c_str());
}

// Deletes the new files ("NAME.PID.new") a writer left in `folder`: only the writer holding
// the install lock makes them, so whoever holds it now finds nothing of its own there.
void SweepLeftovers(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".new") || !e.is_regular_file(ec)) continue;
        // Looks for the dot before the digits, starting just left of ".new". For "17.udf.4242.new"
        // (15 characters) the search starts at index 10 and stops at 6, which leaves "4242". A
        // name without digits between two dots is kept.
        const std::size_t dot = name.rfind('.', name.size() - 5);
        if (dot == std::string::npos || dot + 1 >= name.size() - 4) continue;
        const std::string digits = name.substr(dot + 1, name.size() - 4 - dot - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            ::unlink(e.path().c_str());
    }
}

}  // namespace

// A set can raise several counters at once: one with checked 1 and rank 3 raises all and ranks[2],
// and won as well unless its rank is NoRank. The rank counters do not look at checked.
void CountDaySet(const UserNumberRecord& r, DayCounts* c) {
    ++c->all;
    if (r.awaiting == 1 && r.unusable == 0 && r.checked == 0) ++c->awaiting;
    if (r.checked == 1 && r.rank != NoRank) ++c->won;
    if (r.rank >= 1 && r.rank <= 5) ++c->ranks[r.rank - 1];
}

DayCounts CountDaySets(const std::vector<UserNumberRecord>& records) {
    DayCounts c{};
    for (const UserNumberRecord& r : records) CountDaySet(r, &c);
    return c;
}

const std::string& LastBusyHolder() { return t_busyHolder; }

std::u16string BusyHolderLine() {
    return u"잠금: " + (t_busyHolder.empty() ? std::u16string(u"알 수 없음") : platform::FromUtf8(t_busyHolder));
}

SavedSetsChange::SavedSetsChange() : SavedSetsChange(platform::InstallLockWaitMs()) {}

SavedSetsChange::SavedSetsChange(int lockWaitMs) : lock_(lockWaitMs) {
    if (!lock_) {
        t_busyHolder = lock_.Holder();
        ORVEK_LOG(LOG_ERROR, u"다른 작업이 진행중입니다.[%s]\n", platform::FromUtf8(lock_.Holder()).c_str());
        end_ = SavedChangeEnd::Busy;
        return;
    }
    // Recovery runs before this change can truncate the journal. If it fails, end_ is no longer
    // Done, so Begin refuses and the old journal stays for another attempt. With another change
    // open in this process, the journal belongs to that one and must not be recovered.
    if (g_openChanges == 0 && !RecoverInterruptedSavedChange()) end_ = SavedChangeEnd::WriteFailed;
    ++g_openChanges;
}

SavedSetsChange::~SavedSetsChange() {
    if (!committed_) Discard();
    // Mirrors the constructor, which returns before counting the change when the lock was not
    // obtained.
    if (lock_) --g_openChanges;
}

// Keeps the first failure; later ones, often just its consequences, do not replace it. The result
// is the end that stands, which may differ from the one passed in.
SavedChangeEnd SavedSetsChange::Fail(SavedChangeEnd end) {
    if (end_ == SavedChangeEnd::Done) end_ = end;
    return end_;
}

bool SavedSetsChange::Begin() {
    if (end_ != SavedChangeEnd::Done || committed_) return false;
    // The journal is created with the first noted file, so a change that stages nothing never
    // touches the disk for it. Further calls find it open.
    if (journalFd_ >= 0) return true;
    journalPath_ = JournalPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(journalPath_).parent_path(), ec);
    journalFd_ = ::open(journalPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    const std::string head = kJournalHead + std::to_string(::getpid()) + "\n";
    if (journalFd_ < 0 || !WriteAll(journalFd_, head.data(), head.size())) {
        ORVEK_LOG(LOG_ERROR, kWriteFailed, platform::FromNativePath(journalPath_).c_str());
        Fail(SavedChangeEnd::WriteFailed);
        return false;
    }
    journalText_ = head;
    return true;
}

// The journal names every new file before it exists, so that whoever finds the journal
// can delete it.
bool SavedSetsChange::Note(const Staged& s) {
    if (!Begin()) return false;
    // The pid is not repeated here: recovery joins the install root, this relative path and the
    // pid of the head line to get the new file's name.
    const std::string line = (s.remove ? "D " : "F ") + Relative(s.target) + "\n";
    if (!WriteAll(journalFd_, line.data(), line.size())) {
        Fail(SavedChangeEnd::WriteFailed);
        return false;
    }
    // Must stay byte for byte what the file holds, since the commit checksum is taken from this
    // copy and compared with one taken from the file.
    journalText_ += line;
    files_[s.target] = staged_.size();
    staged_.push_back(s);
    return true;
}

// Shows the day as this change has it so far. Buffered appends are written out first, then the
// staged file is read if there is one, otherwise the stored day. A day that was merely recounted
// still comes from the store.
bool SavedSetsChange::ReadDay(const CalendarDate& day, std::vector<UserNumberRecord>* records) {
    records->clear();
    if (end_ != SavedChangeEnd::Done) return false;
    if (!FlushAppend()) return false;
    auto it = days_.find(day);
    if (it == days_.end() || it->second.staged == kNoStage) {
        DayFileStore store;
        if (!store.LoadDay(day)) {
            Fail(SavedChangeEnd::ReadFailed);
            return false;
        }
        *records = store.Records();
        return true;
    }
    std::string bytes;
    if (!ReadAll(staged_[it->second.staged].fresh, &bytes)) {
        Fail(SavedChangeEnd::ReadFailed);
        return false;
    }
    for (std::size_t at = 0; at + kUserNumberRecordSize <= bytes.size(); at += kUserNumberRecordSize)
        records->push_back(ParseUserNumberRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
    return true;
}

// The folder of a new file; most files of a change share the folder of the one before.
void SavedSetsChange::MakeFolderOf(const std::string& target) {
    const std::string folder = target.substr(0, target.rfind('/'));
    if (folder == madeFolder_) return;
    // An error is not reported here; it shows when the new file in that folder cannot be opened.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    madeFolder_ = folder;
}

// Gives the day a place in staged_ and the journal once; later calls return the same state. It
// creates no file, so the caller must open the new file itself.
bool SavedSetsChange::StageDay(const CalendarDate& day, DayState** state) {
    DayState& s = days_[day];
    *state = &s;
    if (s.staged != kNoStage) return true;
    const std::string target = Native(DayFileStore::GetDayFilePath(day, false));
    MakeFolderOf(target);
    if (!Note(Staged{target, FreshName(target)})) return false;
    s.staged = staged_.size() - 1;
    return true;
}

// Replaces the day's whole content. A second call truncates and refills the same new file, and the
// counts are taken afresh from the records given. Exactly kMaxSetsPerDay records still fit; one
// more ends the change with DayFull.
bool SavedSetsChange::PutDay(const CalendarDate& day, const std::vector<UserNumberRecord>& records) {
    if (end_ != SavedChangeEnd::Done || !FlushAppend()) return false;
    if (day.day < 1 || day.day > 31) return false;
    if (records.size() > kMaxSetsPerDay) {
        Fail(SavedChangeEnd::DayFull);
        return false;
    }
    // The entry has to hold kNoStage before StageDay looks at it, or the day would pass for
    // staged. An entry left by RecountDay is kept as it is.
    days_.try_emplace(day, DayState{kNoStage, {}, 0});
    DayState* s = nullptr;
    if (!StageDay(day, &s)) return false;
    const std::string bytes = SerializeRecords(records);
    const std::string& fresh = staged_[s->staged].fresh;
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ORVEK_LOG(LOG_ERROR, kOpenFailed, DayFileStore::GetDayFilePath(day, false).c_str());
    const bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    // Some file systems report a failed write only at close, so its result counts too. The comma
    // expression records the failure and returns false.
    if (fd >= 0 && ::close(fd) != 0) return Fail(SavedChangeEnd::WriteFailed), false;
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, kWriteFailed, DayFileStore::GetDayFilePath(day, false).c_str());
        Fail(SavedChangeEnd::WriteFailed);
        return false;
    }
    s->counts = CountDaySets(records);
    s->records = records.size();
    return true;
}

// Ends the current append run: writes the rest of the buffer and closes the file. Methods that
// read or replace content, and Commit, call it first so that no record is left in memory. Without
// an open append file it does nothing.
bool SavedSetsChange::FlushAppend() {
    if (appendFd_ < 0) return true;
    const bool ok = WriteAll(appendFd_, appendBuffer_.data(), appendBuffer_.size());
    appendBuffer_.clear();
    const bool closed = ::close(appendFd_) == 0;
    appendFd_ = -1;
    if (ok && closed) return true;
    ORVEK_LOG(LOG_ERROR, kWriteFailed, DayFileStore::GetDayFilePath(appendDay_, false).c_str());
    Fail(SavedChangeEnd::WriteFailed);
    return false;
}

// Keeps one day's file open between calls, so runs of records for the same day are cheap, while
// switching days flushes and reopens. The day's existing sets are copied into the new file on
// first touch, because that file will replace the old one whole.
bool SavedSetsChange::AppendToDay(const CalendarDate& day, const UserNumberRecord& record) {
    if (end_ != SavedChangeEnd::Done || day.day < 1 || day.day > 31) return false;
    if (appendFd_ < 0 || day != appendDay_) {
        if (!FlushAppend()) return false;
        auto it = days_.find(day);
        if (it == days_.end() || it->second.staged == kNoStage) {
            // First touch: a new file that starts with the day's own sets.
            std::vector<UserNumberRecord> records;
            if (!ReadDay(day, &records)) return false;
            if (records.size() > kMaxSetsPerDay) return Fail(SavedChangeEnd::DayFull), false;
            days_.try_emplace(day, DayState{kNoStage, {}, 0});
            DayState* s = nullptr;
            if (!StageDay(day, &s)) return false;
            appendFd_ = ::open(staged_[s->staged].fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (appendFd_ < 0) {
                ORVEK_LOG(LOG_ERROR, kOpenFailed, DayFileStore::GetDayFilePath(day, false).c_str());
                Fail(SavedChangeEnd::WriteFailed);
                return false;
            }
            appendBuffer_ = SerializeRecords(records);
            s->counts = CountDaySets(records);
            s->records = records.size();
        } else {
            // The day already has a new file with its earlier sets, so this one is opened for
            // appending and must not be truncated.
            appendFd_ = ::open(staged_[it->second.staged].fresh.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (appendFd_ < 0) {
                Fail(SavedChangeEnd::WriteFailed);
                return false;
            }
        }
        appendDay_ = day;
    }
    DayState& s = days_[day];
    if (s.records >= kMaxSetsPerDay) {
        Fail(SavedChangeEnd::DayFull);
        return false;
    }
    const std::size_t at = appendBuffer_.size();
    appendBuffer_.resize(at + kUserNumberRecordSize);
    SerializeUserNumberRecord(record, reinterpret_cast<std::uint8_t*>(appendBuffer_.data()) + at);
    CountDaySet(record, &s.counts);
    ++s.records;
    // Writes in blocks of at least 64 records. For 200 appends to an empty day, blocks go out
    // after records 64, 128 and 192, and FlushAppend writes the last 8.
    if (appendBuffer_.size() >= 64 * kUserNumberRecordSize) {
        if (!WriteAll(appendFd_, appendBuffer_.data(), appendBuffer_.size())) {
            Fail(SavedChangeEnd::WriteFailed);
            return false;
        }
        appendBuffer_.clear();
    }
    return true;
}

// Enters the stored day's counts in days_ without staging the day file, so Commit corrects the
// month summary alone. Days does not list such a day.
bool SavedSetsChange::RecountDay(const CalendarDate& day) {
    if (end_ != SavedChangeEnd::Done || !FlushAppend()) return false;
    if (day.day < 1 || day.day > 31) return false;
    if (days_.count(day)) return true;  // counted from its new content already
    DayFileStore store;
    if (!store.LoadDay(day)) {
        Fail(SavedChangeEnd::ReadFailed);
        return false;
    }
    days_[day] = DayState{kNoStage, CountDaySets(store.Records()), store.Records().size()};
    return true;
}

// Writing the same target again reuses its staged entry and overwrites the new file, so the last
// content wins and no second journal line is added.
bool SavedSetsChange::PutFile(const std::u16string& devicePath, const std::string& bytes) {
    if (end_ != SavedChangeEnd::Done || !FlushAppend()) return false;
    const std::string target = Native(devicePath);
    auto known = files_.find(target);
    if (known == files_.end()) {
        MakeFolderOf(target);
        if (!Note(Staged{target, FreshName(target)})) return false;
        known = files_.find(target);
    }
    Staged& s = staged_[known->second];
    s.remove = false;
    const int fd = ::open(s.fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    if (fd >= 0 && ::close(fd) != 0) return Fail(SavedChangeEnd::WriteFailed), false;
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, kWriteFailed, devicePath.c_str());
        Fail(SavedChangeEnd::WriteFailed);
        return false;
    }
    return true;
}

// Commit removes the mark at 0 and rewrites it for a positive round. A negative value would match
// neither case, so it is raised to 0.
void SavedSetsChange::SetRoundsToCheck(int first) { roundsToCheck_ = first < 0 ? 0 : first; }

// Lists the days with new content and leaves out those merely recounted. Commit does not clear
// days_, so this can still be asked afterwards.
std::vector<CalendarDate> SavedSetsChange::Days() const {
    std::vector<CalendarDate> out;
    for (const auto& [day, state] : days_)
        if (state.staged != kNoStage) out.push_back(day);
    return out;
}

// Gives 0 for a day this change has not touched, even when sets are stored for it.
std::size_t SavedSetsChange::DaySetCount(const CalendarDate& day) const {
    auto it = days_.find(day);
    return it == days_.end() ? 0 : it->second.records;
}

SavedChangeEnd SavedSetsChange::Commit() {
    if (end_ != SavedChangeEnd::Done) return end_;
    if (committed_) return SavedChangeEnd::Done;
    if (!FlushAppend()) return end_;

    // The owed check goes with the days it was for.
    if (roundsToCheck_ == 0 && ::access(MarkPath().c_str(), F_OK) == 0) {
        // A removal has no new file; its "D" line makes recovery delete the mark too if the
        // process dies after the commit line.
        if (!Note(Staged{MarkPath(), std::string(), true})) return end_;
    } else if (roundsToCheck_ > 0) {
        if (!PutFile(platform::FromNativePath(MarkPath()), std::to_string(roundsToCheck_) + "\n")) return end_;
    }

    // Each touched month's summary with the touched days recounted.
    std::map<std::pair<int, int>, std::vector<const std::pair<const CalendarDate, DayState>*>> months;
    // Grouped so that each summary is read and written once: 30 September, 1 October and 2 October
    // make two groups, the second with two days.
    for (const auto& entry : days_) months[{entry.first.year, entry.first.month}].push_back(&entry);
    for (const auto& [month, entries] : months) {
        const CalendarDate first{month.first, month.second, 1};
        const std::u16string device = DayFileStore::GetDayFilePath(first, true);
        std::string bytes;
        bool missing = false;
        if (!ReadAll(Native(device), &bytes, &missing) && !missing) {
            ORVEK_LOG(LOG_ERROR, kReadFailed, device.c_str());
            return Fail(SavedChangeEnd::ReadFailed);
        }
        // A summary cut short is read as a failure, as the calendar reads it; it is not
        // written over from a guess.
        if (!missing && !bytes.empty() && bytes.size() < kMonthSummarySize) {
            ORVEK_LOG(LOG_ERROR, kReadFailed, device.c_str());
            return Fail(SavedChangeEnd::ReadFailed);
        }
        // A missing or empty summary starts as all zeros. In a longer file, the bytes behind the
        // summary are carried over unchanged.
        if (bytes.size() < kMonthSummarySize) bytes.resize(kMonthSummarySize, '\0');
        MonthSummary summary = ParseMonthSummary(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        const std::string before = bytes.substr(0, kMonthSummarySize);
        for (const auto* entry : entries) summary.days[entry->first.day - 1] = entry->second.counts;
        SerializeMonthSummary(summary, reinterpret_cast<std::uint8_t*>(bytes.data()));
        // A missing summary is written even when its counts are all zero; an existing one is left
        // alone unless a count changed.
        if (!missing && bytes.compare(0, kMonthSummarySize, before) == 0) continue;  // nothing to change
        if (!PutFile(device, bytes)) return end_;
    }
    if (staged_.empty()) {
        // Reached, for example, when RecountDay was the only step and the summary was right
        // already.
        committed_ = true;
        Discard();
        return SavedChangeEnd::Done;
    }

    // One group sync of every new file and the journal's names, then the commit line.
    bool synced = true;
    std::size_t fresh = 0;
    for (const Staged& s : staged_) fresh += s.remove ? 0 : 1;
    // The new files must be on disk before the commit line, because recovery renames them without
    // checking their content. Three days of one month with their summary and the mark make 5
    // files, synced singly; 40 days go through one syncfs.
    if (fresh <= kSyncEachUpTo) {
        for (const Staged& s : staged_)
            if (!s.remove) synced = synced && SyncPath(s.fresh);
        synced = synced && ::fsync(journalFd_) == 0;
        platform::SyncFolderOf(journalPath_);
    } else {
        synced = ::syncfs(journalFd_) == 0;
    }
    char commit[64];
    // Zero-padded to 16 digits, so the line is always 18 characters long without its newline, the
    // length recovery tests for.
    std::snprintf(commit, sizeof commit, "C %016llx\n", static_cast<unsigned long long>(Fnv1a64(journalText_)));
    // The commit point: a process killed before this line is on disk has its change undone by
    // recovery, and one killed after it has the change completed.
    if (!synced || !WriteAll(journalFd_, commit, std::strlen(commit)) || ::fdatasync(journalFd_) != 0) {
        ORVEK_LOG(LOG_ERROR, kWriteFailed, platform::FromNativePath(journalPath_).c_str());
        return Fail(SavedChangeEnd::WriteFailed);
    }
    ::close(journalFd_);
    journalFd_ = -1;
    // Set before the renames, so that the destructor no longer discards the new files that still
    // wait for theirs.
    committed_ = true;
    // From here the change counts as made; a rename that fails is finished by the next writer.
    bool renamed = true;
    for (const Staged& s : staged_) {
        if (s.remove) {
            if (::unlink(s.target.c_str()) != 0 && errno != ENOENT) renamed = false;
        } else if (::rename(s.fresh.c_str(), s.target.c_str()) != 0) {
            renamed = false;
        }
    }
    // The journal goes last. When a rename failed it stays, and so does the unrenamed new file,
    // which recovery needs to finish the work; the caller still gets Done.
    if (renamed) {
        ::unlink(journalPath_.c_str());
    } else {
        ORVEK_LOG(LOG_ERROR, u"중단된 번호변경의 마무리에 실패했습니다.\n");
    }
    staged_.clear();
    files_.clear();
    return SavedChangeEnd::Done;
}

// Deletes the new files before the journal, so that a kill in between leaves their names on
// record. The journal is removed only if this change opened it; one kept after a failed recovery
// is left alone.
void SavedSetsChange::Discard() {
    if (appendFd_ >= 0) ::close(appendFd_);
    appendFd_ = -1;
    appendBuffer_.clear();
    for (const Staged& s : staged_)
        if (!s.remove) ::unlink(s.fresh.c_str());
    if (journalFd_ >= 0) {
        ::close(journalFd_);
        ::unlink(journalPath_.c_str());
    }
    journalFd_ = -1;
    staged_.clear();
    files_.clear();
}

// The caller must hold the install lock, since leftovers are deleted without asking whose they
// are. False means that a journal could not be read or finished, and no new change may start on
// top of it.
bool RecoverInterruptedSavedChange() {
    if (g_appGlobals.installPath[0] == 0) return true;
    const std::string path = JournalPath();
    std::string text;
    bool missing = false;
    const std::string userFolder = InstallRoot() + "Data/User";
    if (!ReadAll(path, &text, &missing)) {
        SweepLeftovers(userFolder);  // the owed-check mark's new file
        return missing;
    }
    // Whole lines only: a line cut by the kill was never acted on.
    std::vector<std::pair<char, std::string>> entries;
    bool committed = false;
    long pid = 0;
    std::size_t at = text.find('\n');
    // With a damaged head or no pid, the entries stay empty and the change counts as uncommitted;
    // the user folder is then swept and the journal deleted.
    if (text.compare(0, sizeof kJournalHead - 1, kJournalHead) == 0 && at != std::string::npos &&
        std::sscanf(text.c_str() + sizeof kJournalHead - 1, "%ld", &pid) == 1) {
        ++at;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            const std::string line = text.substr(at, end - at);
            if (line.size() > 2 && (line[0] == 'F' || line[0] == 'D') && line[1] == ' ') {
                entries.emplace_back(line[0], line.substr(2));
            } else if (line.size() == 18 && line[0] == 'C') {
                // The checksum covers the text up to the start of this line, the same bytes Commit
                // hashed. If it differs, the change is undone rather than completed.
                char expected[32];
                std::snprintf(expected, sizeof expected, "C %016llx",
                              static_cast<unsigned long long>(Fnv1a64(std::string_view(text).substr(0, at))));
                committed = line == expected;
                break;
            } else {
                break;
            }
            at = end + 1;
        }
    }
    ORVEK_LOG(LOG_PROGRESS, committed ? u"중단된 번호변경을 완료합니다.\n" : u"중단된 번호변경을 취소합니다.\n");
    const std::string root = InstallRoot();
    bool ok = true;
    std::vector<CalendarDate> days;
    for (const auto& [kind, relative] : entries) {
        const std::string target = root + relative;
        // Uses the pid of the interrupted writer, not of this process. After the head "OVSJ1
        // 4242", the entry "F Data/User/2009/10/17.udf" leads to "17.udf.4242.new" in that folder.
        const std::string fresh = FreshName(target, pid);
        if (committed && kind == 'D') {
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) ok = false;
        } else if (committed) {
            // Already renamed when only the target is there.
            if (::rename(fresh.c_str(), target.c_str()) != 0 && errno != ENOENT) ok = false;
        } else {
            ::unlink(fresh.c_str());
        }
        CalendarDate day;
        if (DayOfRelative(relative, &day)) days.push_back(day);
    }
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, u"중단된 번호변경의 마무리에 실패했습니다.\n");
        // The journal is kept, so the next attempt goes through all entries again. That works
        // because files already renamed or deleted give ENOENT, which is accepted above.
        return false;
    }
    // Runs after all entries are settled, so the counts come from the day files as they now stand,
    // whether the change was completed or undone.
    for (const CalendarDate& day : days) RecountFromFile(day);
    std::set<std::string> folders{userFolder};
    for (const auto& entry : entries) folders.insert(std::filesystem::path(root + entry.second).parent_path().string());
    // The journal is deleted after this sweep, so a kill during the clean-up just makes the next
    // writer repeat it.
    for (const std::string& folder : folders) SweepLeftovers(folder);
    ::unlink(path.c_str());
    return true;
}

// Gives the first round still owed a check, or 0 when none is owed. A mark that cannot be read or
// holds no positive number also gives 0.
int RoundsToCheckFrom() {
    std::string text;
    if (!ReadAll(MarkPath(), &text)) return 0;
    int round = 0;
    if (std::sscanf(text.c_str(), "%d", &round) != 1 || round < 1) return 0;
    return round;
}

bool MarkRoundsToCheck(int first) {
    const int owed = RoundsToCheckFrom();
    // The earliest owed round wins, as it covers the later ones. With 350 on file, 355 changes
    // nothing, while 340 replaces it.
    if (owed > 0 && owed <= first) return true;
    const std::string text = std::to_string(first) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(MarkPath()).parent_path(), ec);
    // Written outside any journal; the pid ending lets recovery's sweep of the user folder remove
    // the file if the process dies before the rename.
    const std::string suffix = "." + std::to_string(::getpid()) + ".new";
    platform::ReplaceOptions options;
    options.newSuffix = suffix.c_str();
    if (platform::ReplaceFileDurably(MarkPath(), {{text.data(), text.size()}}, options)) return true;
    ORVEK_LOG(LOG_ERROR, kWriteFailed, platform::FromNativePath(MarkPath()).c_str());
    return false;
}
