#include "update/HistoryCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

constexpr char kJournalMagic[8] = {'O', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr int kFileCount = 3;
constexpr DataPathKind kDataKinds[kFileCount] = {DataPathStatistics, DataPathInfo, DataPathDetail};
constexpr DataPathKind kTempKinds[kFileCount] = {DataPathStatisticsTemp, DataPathInfoTemp, DataPathDetailTemp};

std::mutex g_hookMutex;
std::function<bool(HistoryCommitPoint)> g_hook;

bool Reached(HistoryCommitPoint point) {
    std::function<bool(HistoryCommitPoint)> hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    return !hook || hook(point);
}

// What the journal records: which files were replaced, their new sizes, and the newest
// round's record from which the settings are written.
struct Journal {
    std::uint32_t replaced = 0;  // bit i: history file i has a new version
    std::uint64_t sizes[kFileCount] = {};
    std::int32_t round = 0;  // 0: no round records (settings stay)
    std::uint8_t record[kDrawRecordSize] = {};
};

constexpr std::size_t kJournalSize = 8 + 4 + 4 + 8 * kFileCount + kDrawRecordSize + 4;

std::uint32_t Fnv1a(const std::uint8_t* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

template <typename T>
void PutLE(std::uint8_t*& p, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        *p++ = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}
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
    PutLE<std::uint32_t>(p, Fnv1a(out.data(), kJournalSize - 4));
    return out;
}

bool DecodeJournal(const std::vector<std::uint8_t>& in, Journal* j) {
    if (in.size() != kJournalSize || std::memcmp(in.data(), kJournalMagic, 8) != 0) return false;
    const std::uint8_t* p = in.data() + 8;
    j->replaced = GetLE<std::uint32_t>(p);
    j->round = GetLE<std::int32_t>(p);
    for (std::uint64_t& s : j->sizes) s = GetLE<std::uint64_t>(p);
    std::memcpy(j->record, p, kDrawRecordSize);
    p += kDrawRecordSize;
    return GetLE<std::uint32_t>(p) == Fnv1a(in.data(), kJournalSize - 4);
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

bool WriteJournalRoundSettings(const Journal& j) {
    if (j.round <= 0) return true;
    return WriteRoundSettings(ParseDrawRecord(j.record));
}

void DeleteTempInfoFilesQuietly() {
    for (DataPathKind kind : kTempKinds) KB_DeleteFile(DataPath(kind).c_str(), 1);
}

// Step 3 for a journal that is in place. Every part can be repeated, so an interrupted
// roll-forward is simply run again.
bool RollForward(const Journal& j, bool useHook) {
    static constexpr HistoryCommitPoint kRenamed[kFileCount] = {
        HistoryCommitPoint::RenamedStatistics, HistoryCommitPoint::RenamedInfo, HistoryCommitPoint::RenamedDetail};
    for (int i = 0; i < kFileCount; ++i) {
        if (!(j.replaced & (1u << i))) continue;
        const std::string staged = Native(StagedPath(i));
        const std::string target = Native(DataPath(kDataKinds[i]));
        std::uint64_t size = 0;
        if (Exists(staged, &size)) {
            if (size != j.sizes[i] || ::rename(staged.c_str(), target.c_str()) != 0) {
                ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n",
                          DataPath(kDataKinds[i]).c_str());
                return false;
            }
        } else if (!Exists(target, &size) || size != j.sizes[i]) {
            // Neither the new version nor an already renamed one: nothing sound to finish.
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

// Reads a temporary info file whole, with the file update's log lines.
bool ReadTempFile(const std::u16string& path, std::vector<std::uint8_t>* out) {
    out->clear();
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일열기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    const LONG size = file.GetFileSize();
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
    if (Exists(journalPath) && ReadWhole(journalPath, &bytes) && DecodeJournal(bytes, &j)) {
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
bool NewRecordsFollowTheHistory(const std::vector<std::uint8_t>& old, const std::vector<std::uint8_t>& added) {
    const std::size_t oldCount = old.size() / kDrawRecordSize;
    DrawRecord previous{};
    bool havePrevious = oldCount > 0;
    if (havePrevious) previous = ParseDrawRecord(old.data() + (oldCount - 1) * kDrawRecordSize);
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
    static constexpr HistoryCommitPoint kStaged[kFileCount] = {
        HistoryCommitPoint::StagedStatistics, HistoryCommitPoint::StagedInfo, HistoryCommitPoint::StagedDetail};
    if (!RecoverInterruptedUpdate()) return false;

    Journal j;
    for (int i = 0; i < kFileCount; ++i) {
        std::vector<std::uint8_t> added;
        if (!ReadTempFile(DataPath(kTempKinds[i]), &added)) {
            DiscardStaged();
            return false;
        }
        if (added.empty()) continue;  // nothing to append to this file

        const std::u16string dataPath = DataPath(kDataKinds[i]);
        std::vector<std::uint8_t> old;
        if (Exists(Native(dataPath)) && !ReadWhole(Native(dataPath), &old)) {
            ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 열기에 실패했습니다.[파일경로:%s]\n", dataPath.c_str());
            DiscardStaged();
            return false;
        }
        if (kDataKinds[i] == DataPathInfo && !NewRecordsFollowTheHistory(old, added)) {
            DiscardStaged();
            return false;
        }
        platform::ReplaceOptions stage;  // renamed into place by RollForward, under the journal
        stage.stageOnly = true;
        if (!platform::ReplaceFileDurably(Native(dataPath), {{old.data(), old.size()}, {added.data(), added.size()}},
                                          stage)) {
            ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", dataPath.c_str());
            DiscardStaged();
            return false;
        }
        j.replaced |= 1u << i;
        j.sizes[i] = old.size() + added.size();
        if (kDataKinds[i] == DataPathInfo && added.size() >= kDrawRecordSize) {
            const std::size_t last = (added.size() / kDrawRecordSize - 1) * kDrawRecordSize;
            std::memcpy(j.record, added.data() + last, kDrawRecordSize);
            j.round = ParseDrawRecord(j.record).round;
        }
        if (!Reached(kStaged[i])) {
            DiscardStaged();
            return false;
        }
    }
    if (j.replaced == 0) {
        DeleteTempInfoFilesQuietly();
        return true;
    }

    const std::vector<std::uint8_t> journal = EncodeJournal(j);
    platform::ReplaceOptions journalTemp;
    journalTemp.newSuffix = ".tmp";  // JournalTempPath()
    if (!platform::ReplaceFileDurably(Native(JournalPath()), {{journal.data(), journal.size()}}, journalTemp)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", JournalPath().c_str());
        DiscardStaged();
        return false;
    }
    SyncFolder();
    if (!Reached(HistoryCommitPoint::JournalWritten) || !RollForward(j, true)) {
        // The update already counts as done; finish it now if the fault has passed, or
        // leave the journal for the next start.
        if (!RecoverInterruptedUpdate()) return false;
        DeleteTempInfoFilesQuietly();
    }
    return true;
}
