#include "update/HistoryCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/Settings.h"
#include "platform/FileSystem.h"
#include "store/DrawFiles.h"
#include "store/FixedRecordFile.h"
#include "update/DrawCheck.h"
#include "update/RoundSettings.h"

namespace {

// Version 1 journals (whole new files staged beside the old ones) are still finished.
constexpr char kJournalMagicV1[8] = {'O', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr char kJournalMagic[8] = {'O', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr int kFileCount = 3;
// One index i stands for the same file in both tables, in Journal::sizes, in the bits of
// Journal::replaced and in the lists of commit points. A journal on disk carries that order too,
// so changing it would make a pending journal rename or measure the wrong file.
constexpr DataPathKind kDataKinds[kFileCount] = {DataPathStatistics, DataPathInfo, DataPathDetail};
constexpr DataPathKind kTempKinds[kFileCount] = {DataPathStatisticsTemp, DataPathInfoTemp, DataPathDetailTemp};

std::mutex g_hookMutex;
std::function<bool(HistoryCommitPoint)> g_hook;

// The hook is copied under the lock and called after its release, so a hook may itself call
// SetHistoryCommitHook without deadlocking. With no hook set the answer is true and the commit
// goes on.
bool Reached(HistoryCommitPoint point) {
    std::function<bool(HistoryCommitPoint)> hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    return !hook || hook(point);
}

// What the journal records: which files grow, their lengths before and after, whether the
// appending is complete, and the newest round's record from which the settings are written.
constexpr std::uint64_t kNoFile = UINT64_MAX;  // an old length: the file did not exist
struct Journal {
    std::uint32_t replaced = 0;  // bit i: history file i gains records
    bool appended = true;        // false: the lengths are noted, the appending may be partial
    std::uint64_t oldSizes[kFileCount] = {};
    std::uint64_t sizes[kFileCount] = {};
    std::int32_t round = 0;  // 0: no round records (settings stay)
    std::uint8_t record[kDrawRecordSize] = {};
};

constexpr std::size_t kJournalSizeV1 = 8 + 4 + 4 + 8 * kFileCount + kDrawRecordSize + 4;
constexpr std::size_t kJournalSize = kJournalSizeV1 + 4 + 8 * kFileCount;

std::uint32_t Fnv1a(const std::uint8_t* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Writes the low byte first whatever the machine's own order, and moves p past the value: round
// 262 (0x106) as an int32 becomes 06 01 00 00.
template <typename T>
void PutLE(std::uint8_t*& p, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        *p++ = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}
// Counterpart of PutLE. The final cast brings back a negative int32: FF FF FF FF is collected as
// 4294967295 and becomes -1.
template <typename T>
T GetLE(const std::uint8_t*& p) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(*p++) << (8 * i);
    return static_cast<T>(v);
}

std::vector<std::uint8_t> EncodeJournal(const Journal& j) {
    std::vector<std::uint8_t> out(kJournalSize);
    std::uint8_t* p = out.data();
    std::memcpy(p, kJournalMagic, 8);
    p += 8;
    PutLE<std::uint32_t>(p, j.replaced);
    PutLE<std::int32_t>(p, j.round);
    for (std::uint64_t s : j.sizes) PutLE<std::uint64_t>(p, s);
    std::memcpy(p, j.record, kDrawRecordSize);
    p += kDrawRecordSize;
    PutLE<std::uint32_t>(p, j.appended ? 1u : 0u);
    for (std::uint64_t s : j.oldSizes) PutLE<std::uint64_t>(p, s);
    PutLE<std::uint32_t>(p, Fnv1a(out.data(), kJournalSize - 4));
    return out;
}

bool DecodeJournal(const std::vector<std::uint8_t>& in, Journal* j) {
    const bool v1 = in.size() == kJournalSizeV1 && std::memcmp(in.data(), kJournalMagicV1, 8) == 0;
    if (!v1 && (in.size() != kJournalSize || std::memcmp(in.data(), kJournalMagic, 8) != 0)) return false;
    const std::uint8_t* p = in.data() + 8;
    j->replaced = GetLE<std::uint32_t>(p);
    j->round = GetLE<std::int32_t>(p);
    for (std::uint64_t& s : j->sizes) s = GetLE<std::uint64_t>(p);
    std::memcpy(j->record, p, kDrawRecordSize);
    p += kDrawRecordSize;
    j->appended = true;  // a version 1 journal is written once its new files are complete
    if (!v1) {
        j->appended = GetLE<std::uint32_t>(p) != 0;
        for (std::uint64_t& s : j->oldSizes) s = GetLE<std::uint64_t>(p);
    }
    return GetLE<std::uint32_t>(p) == Fnv1a(in.data(), in.size() - 4);
}

std::string Native(const std::u16string& devicePath) { return platform::ToNativePath(devicePath); }

std::u16string DataPath(DataPathKind kind) {
    std::u16string p;
    GetDataFilePath(kind, &p);
    return p;
}
std::u16string StagedPath(int i) { return DataPath(kDataKinds[i]) + u".new"; }
std::u16string JournalPath() { return DataPath(DataPathFolder) + u"\\update.jnl"; }
std::u16string JournalTempPath() { return JournalPath() + u".tmp"; }

bool Exists(const std::string& native, std::uint64_t* size = nullptr) {
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return false;
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool ReadWhole(const std::string& native, std::vector<std::uint8_t>* out) {
    out->clear();
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        out->insert(out->end(), buf, buf + n);
    }
    ::close(fd);
    return ok;
}

void SyncFolder() { platform::SyncFolderOf(Native(DataPath(DataPathFolder)) + "/"); }

void RemoveIfPresent(const std::string& native) { ::unlink(native.c_str()); }

// Round 0 means that no info record was added, so there is no newer round to write and the step
// counts as done.
bool WriteJournalRoundSettings(const Journal& j) {
    if (j.round <= 0) return true;
    return WriteRoundSettings(ParseDrawRecord(j.record));
}

void DeleteTempInfoFilesQuietly() {
    for (DataPathKind kind : kTempKinds) KB_DeleteFile(DataPath(kind).c_str(), 1);
}

// Finishing a journal whose appending is complete. Every part can be repeated, so an
// interrupted roll-forward is simply run again.
bool RollForward(const Journal& j, bool useHook) {
    static constexpr HistoryCommitPoint kRenamed[kFileCount] = {
        HistoryCommitPoint::RenamedStatistics, HistoryCommitPoint::RenamedInfo, HistoryCommitPoint::RenamedDetail};
    for (int i = 0; i < kFileCount; ++i) {
        if (!(j.replaced & (1u << i))) continue;
        const std::string staged = Native(StagedPath(i));
        const std::string target = Native(DataPath(kDataKinds[i]));
        std::uint64_t size = 0;
        if (Exists(staged, &size)) {  // left by a version 1 commit
            if (size != j.sizes[i] || ::rename(staged.c_str(), target.c_str()) != 0) {
                ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n",
                          DataPath(kDataKinds[i]).c_str());
                return false;
            }
        } else if (!Exists(target, &size) || size != j.sizes[i]) {
            // Not at its new length: nothing sound to finish.
            ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 열기에 실패했습니다.[파일경로:%s]\n", DataPath(kDataKinds[i]).c_str());
            return false;
        }
        if (useHook && !Reached(kRenamed[i])) return false;
    }
    SyncFolder();
    if (!WriteJournalRoundSettings(j)) return false;
    if (useHook && !Reached(HistoryCommitPoint::SettingsWritten)) return false;
    // The journal goes before the temporary info files: once the settings are written the
    // update is complete, and leftover temporary files are deleted by every later update.
    if (::unlink(Native(JournalPath()).c_str()) != 0 && errno != ENOENT) return false;
    SyncFolder();
    if (useHook && !Reached(HistoryCommitPoint::JournalRemoved)) return false;
    DeleteTempInfoFilesQuietly();
    return true;
}

void DiscardStaged() {
    for (int i = 0; i < kFileCount; ++i) RemoveIfPresent(Native(StagedPath(i)));
    RemoveIfPresent(Native(JournalTempPath()));
}

// Puts every file back to its noted old length (removes one that did not exist) and
// flushes it; a journal whose appending may be partial is undone this way. Can be
// repeated.
bool CutBack(const Journal& j) {
    bool ok = true;
    for (int i = 0; i < kFileCount; ++i) {
        if (!(j.replaced & (1u << i))) continue;
        const std::string target = Native(DataPath(kDataKinds[i]));
        if (j.oldSizes[i] == kNoFile) {
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) ok = false;
            continue;
        }
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(j.oldSizes[i])) != 0 || ::fsync(fd) != 0) ok = false;
        if (fd >= 0) ::close(fd);
    }
    return ok;
}

// Writes the journal beside its place, flushed, and renames it in.
bool PlaceJournal(const Journal& j) {
    const std::vector<std::uint8_t> journal = EncodeJournal(j);
    platform::ReplaceOptions journalTemp;
    journalTemp.newSuffix = ".tmp";  // JournalTempPath()
    if (!platform::ReplaceFileDurably(Native(JournalPath()), {{journal.data(), journal.size()}}, journalTemp)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", JournalPath().c_str());
        return false;
    }
    SyncFolder();
    return true;
}

// Undoes an unfinished appending: the old lengths, then no journal. False leaves the
// journal for the next start to try again.
bool UndoAppending(const Journal& j) {
    if (!CutBack(j)) return false;
    SyncFolder();
    if (::unlink(Native(JournalPath()).c_str()) != 0 && errno != ENOENT) return false;
    DiscardStaged();
    SyncFolder();
    return true;
}

// Appends `added` at `at` (the noted old length, kNoFile: a new file) and flushes it.
bool AppendDurably(const std::string& native, std::uint64_t at, const std::vector<std::uint8_t>& added) {
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::uint64_t offset = at == kNoFile ? 0 : at;
    bool ok = true;
    for (std::size_t done = 0; ok && done < added.size();) {
        const ssize_t n = ::pwrite(fd, added.data() + done, added.size() - done, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            done += static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Reads a temporary info file whole, with the file update's log lines.
bool ReadTempFile(const std::u16string& path, std::vector<std::uint8_t>* out) {
    out->clear();
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일열기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    const LONG size = file.GetFileSize();
    // An empty file is a success: out stays empty and the commit skips that history file.
    if (size <= 0) return true;
    try {
        out->resize(static_cast<std::size_t>(size) + 1);
    } catch (const std::bad_alloc&) {
        ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", size + 1);
        return false;
    }
    if (!file.ReadRecord(out->data(), 0, size)) {
        out->clear();
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일읽기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    out->resize(static_cast<std::size_t>(size));
    return true;
}

}  // namespace

void SetHistoryCommitHook(std::function<bool(HistoryCommitPoint)> hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

bool RecoverInterruptedUpdate() {
    if (g_appGlobals.installPath[0] == 0) return false;
    const std::string journalPath = Native(JournalPath());
    std::vector<std::uint8_t> bytes;
    Journal j;
    if (Exists(journalPath) && ReadWhole(journalPath, &bytes) && DecodeJournal(bytes, &j) && !j.appended) {
        // Cut off while appending: the update never counted.
        ORVEK_LOG(LOG_PROGRESS, u"중단된 파일업데이트를 취소합니다.\n");
        return UndoAppending(j);
    }
    if (!bytes.empty() && DecodeJournal(bytes, &j)) {
        ORVEK_LOG(LOG_PROGRESS, u"중단된 파일업데이트를 완료합니다.[%d회]\n", j.round);
        if (!RollForward(j, false)) {
            ORVEK_LOG(LOG_ERROR, u"중단된 파일업데이트의 완료에 실패했습니다.\n");
            return false;
        }
        ORVEK_LOG(LOG_PROGRESS, u"중단된 파일업데이트가 정상적으로 종료되었습니다.\n");
        return true;
    }
    // No valid journal: whatever was staged never counted. (The journal only appears by a
    // rename of a complete, flushed file, so a damaged one cannot come from an update.)
    bool staged = Exists(Native(JournalTempPath()));
    for (int i = 0; i < kFileCount; ++i) staged = staged || Exists(Native(StagedPath(i)));
    if (staged || Exists(journalPath)) {
        ORVEK_LOG(LOG_PROGRESS, u"중단된 파일업데이트를 취소합니다.\n");
        DiscardStaged();
        RemoveIfPresent(journalPath);
        SyncFolder();
    }
    return true;
}

namespace {

// Every new record, whichever source it came from, continues the history: the next round,
// valid numbers and a date after the round before it.
bool NewRecordsFollowTheHistory(const std::vector<std::uint8_t>& added) {
    DrawRecord previous{};
    bool havePrevious = false;
    std::uint64_t size = 0;
    const std::string path = Native(DataPath(DataPathInfo));
    if (Exists(path, &size) && size >= kDrawRecordSize) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>((size / kDrawRecordSize - 1) * kDrawRecordSize));
        std::uint8_t bytes[kDrawRecordSize];
        havePrevious = static_cast<bool>(in.read(reinterpret_cast<char*>(bytes), kDrawRecordSize));
        if (havePrevious) previous = ParseDrawRecord(bytes);
    }
    for (std::size_t at = 0; at + kDrawRecordSize <= added.size(); at += kDrawRecordSize) {
        const DrawRecord record = ParseDrawRecord(added.data() + at);
        const int round = havePrevious ? previous.round + 1 : record.round;
        if (const auto refusal = CheckPageRecord(record, round, u"업데이트", havePrevious ? &previous : nullptr)) {
            ORVEK_LOG(LOG_ERROR, u"%s\n", refusal->c_str());
            return false;
        }
        previous = record;
        havePrevious = true;
    }
    return true;
}

}  // namespace

bool CommitHistoryUpdate() {
    static constexpr HistoryCommitPoint kAppended[kFileCount] = {
        HistoryCommitPoint::StagedStatistics, HistoryCommitPoint::StagedInfo, HistoryCommitPoint::StagedDetail};
    if (!RecoverInterruptedUpdate()) return false;

    Journal j;
    j.appended = false;
    std::vector<std::uint8_t> added[kFileCount];
    for (int i = 0; i < kFileCount; ++i) {
        if (!ReadTempFile(DataPath(kTempKinds[i]), &added[i])) return false;
        if (added[i].empty()) continue;  // nothing to append to this file
        if (kDataKinds[i] == DataPathInfo && !NewRecordsFollowTheHistory(added[i])) return false;
        std::uint64_t old = 0;
        j.oldSizes[i] = Exists(Native(DataPath(kDataKinds[i])), &old) ? old : kNoFile;
        j.sizes[i] = (j.oldSizes[i] == kNoFile ? 0 : old) + added[i].size();
        j.replaced |= 1u << i;
        if (kDataKinds[i] == DataPathInfo && added[i].size() >= kDrawRecordSize) {
            const std::size_t last = (added[i].size() / kDrawRecordSize - 1) * kDrawRecordSize;
            std::memcpy(j.record, added[i].data() + last, kDrawRecordSize);
            j.round = ParseDrawRecord(j.record).round;
        }
    }
    if (j.replaced == 0) {
        DeleteTempInfoFilesQuietly();
        return true;
    }

    // The old lengths are on disk before any file grows, so that whatever a crash leaves
    // half appended is cut back to them; the new records then go onto the ends of the files.
    if (!PlaceJournal(j)) {
        DiscardStaged();
        return false;
    }
    for (int i = 0; i < kFileCount; ++i) {
        if (!(j.replaced & (1u << i))) continue;
        const std::u16string dataPath = DataPath(kDataKinds[i]);
        bool ok = AppendDurably(Native(dataPath), j.oldSizes[i], added[i]);
        if (!ok) ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", dataPath.c_str());
        ok = ok && Reached(kAppended[i]);
        if (!ok) {
            UndoAppending(j);  // or, failing that, by the next start
            return false;
        }
    }
    if (j.oldSizes[0] == kNoFile || j.oldSizes[1] == kNoFile || j.oldSizes[2] == kNoFile) SyncFolder();

    // From here the update counts as done.
    j.appended = true;
    if (!PlaceJournal(j)) {
        // Still the noted lengths: back to the old history.
        UndoAppending(j);
        return false;
    }
    if (!Reached(HistoryCommitPoint::JournalWritten) || !RollForward(j, true)) {
        // The update already counts as done; finish it now if the fault has passed, or
        // leave the journal for the next start.
        if (!RecoverInterruptedUpdate()) return false;
        DeleteTempInfoFilesQuietly();
    }
    return true;
}
