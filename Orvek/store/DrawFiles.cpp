/*
 * Builds the paths of the data files below the install folder and reads the draw history from
 * them. The single-record readers share ReadHistoryRecord, while ReadDrawRecords and
 * LoadStatisticsInfo open the file themselves to fetch many records at once. In each reader the
 * raw bytes go through a Parse function only after the read succeeded, and open and read failures
 * are logged with the path. The readers turn a round into a record index, so the files must hold
 * their rounds in order and without gaps.
 */
#include "store/DrawFiles.h"

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

#include "base/Globals.h"
#include "store/FixedRecordFile.h"

namespace {

constexpr const char16_t* kOpenFailed = u"Orvek정보파일 열기에 실패했습니다.[파일경로:%s]\n";
constexpr const char16_t* kReadFailed = u"Orvek정보파일 읽기에 실패했습니다.[파일경로:%s]\n";

// The file names are appended directly to this text, so installPath has to end in its own
// separator.
std::u16string InstallPath() { return FixedText(g_appGlobals.installPath); }

// Reads one record of a history file into bytes, with the open and read log lines.
bool ReadHistoryRecord(DataPathKind kind, LONG index, LONG recordSize, std::uint8_t* out) {
    std::u16string path;
    GetDataFilePath(kind, &path);
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    // The constructor already tries to open the file but cannot return a result; this call gives
    // it.
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, kOpenFailed, path.c_str());
        return false;
    }
    // A negative index is refused by the seek inside, and a record cut short by the end of the
    // file counts as a failure.
    bool ok = file.ReadRecord(out, index, recordSize);
    file.Close();
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool GetDataFilePath(DataPathKind kind, std::u16string* path) {
    // The order follows DataPathKind, whose values start at 1: DataPathInfo = 2 picks entry 1,
    // "info.lif". A new kind needs its name at the matching place and a higher limit below.
    static const char16_t* const kNames[] = {
        u"Data\\System\\stcs.lif", u"Data\\System\\info.lif", u"Data\\System\\infod.lif",
        u"Data\\System\\stcs.tmp", u"Data\\System\\info.tmp", u"Data\\System\\infod.tmp",
        u"Data\\System\\stcs.bak", u"Data\\System\\info.bak", u"Data\\System\\infod.bak",
        u"Data\\System",
    };
    path->clear();
    int k = static_cast<int>(kind);
    if (k < 1 || k > 10) return false;
    *path = InstallPath() + kNames[k - 1];
    return true;
}

bool GetTempFilePath(TempPathKind kind, std::u16string* path) {
    static const char16_t* const kNames[] = {u"Temp\\tmp.ltf", u"Temp\\tmpd.ltf", u"Temp"};
    path->clear();
    int k = static_cast<int>(kind);
    if (k < 1 || k > 3) return false;
    *path = InstallPath() + kNames[k - 1];
    return true;
}

bool ReadDrawRecord(int round, DrawRecord* record) {
    *record = DrawRecord{};
    std::uint8_t bytes[kDrawRecordSize];
    // Rounds start at 1; anything below reads as the record before the first (which fails
    // like any missing record) without computing round - 1 for the lowest int.
    const LONG index = round < 1 ? -1 : round - 1;
    if (!ReadHistoryRecord(DataPathInfo, index, kDrawRecordSize, bytes)) return false;
    *record = ParseDrawRecord(bytes);
    return true;
}

bool ReadDrawRecords(int first, int last, const std::function<void(const DrawRecord&)>& row, int* failedRound) {
    *failedRound = 0;
    std::u16string path;
    GetDataFilePath(DataPathInfo, &path);
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, kOpenFailed, path.c_str());
        *failedRound = first;
        return false;
    }
    // Rounds below 1 are never held (as in ReadDrawRecord).
    const std::int64_t held = file.GetFileSize() / static_cast<LONG>(kDrawRecordSize);
    // Limiting the loop to the rounds held lets those before a gap at the end still reach row.
    // With 150 held and last = 200 the reads take 64, 64 and 22 records, round stops at 151, and
    // the check after the loop reports 151.
    const std::int64_t lastHeld = std::min<std::int64_t>(last, held);
    constexpr int kChunk = 64;  // records per read
    std::vector<std::uint8_t> bytes(kChunk * kDrawRecordSize);
    bool ok = first >= 1;
    std::int64_t round = first;
    while (ok && round <= lastHeld) {
        const int n = static_cast<int>(std::min<std::int64_t>(kChunk, lastHeld - round + 1));
        // round is at most held here, so the offset lies inside the file.
        if (!file.ReadAt(bytes.data(), static_cast<LONG>((round - 1) * kDrawRecordSize),
                         static_cast<LONG>(n * kDrawRecordSize))) {
            // No round of a failed chunk is handed over, and round still names the first of them.
            ok = false;
            break;
        }
        // The callback runs while the file is still open.
        for (int i = 0; i < n; ++i) row(ParseDrawRecord(bytes.data() + i * kDrawRecordSize));
        round += n;
    }
    file.Close();
    // A first below 1 fails with failedRound = first. A valid first greater than last reads
    // nothing and succeeds.
    if (!ok || round <= last) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, path.c_str());
        *failedRound = static_cast<int>(round);
        return false;
    }
    return true;
}

bool ReadDrawDetailRecord(int round, DrawDetailRecord* record) {
    *record = DrawDetailRecord{};
    if (round < FirstDetailRound) return true;
    std::vector<std::uint8_t> bytes(kDrawDetailRecordSize);
    // Round 262 is index 0, and round 263 is index 1 at byte 2560.
    if (!ReadHistoryRecord(DataPathDetail, round - FirstDetailRound, kDrawDetailRecordSize, bytes.data())) return false;
    *record = ParseDrawDetailRecord(bytes.data());
    return true;
}

bool LoadStatisticsInfo(std::vector<StatisticsInfo>* infos) {
    infos->clear();
    std::u16string path;
    GetDataFilePath(DataPathStatistics, &path);
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, kOpenFailed, path.c_str());
        return false;
    }
    // Division drops a trailing partial record: 1000 bytes give 71 records, and 994 bytes are
    // read.
    const std::uint32_t count = static_cast<std::uint32_t>(file.GetFileSize()) / kStatisticsInfoSize;
    const LONG bytesWanted = static_cast<LONG>(count * kStatisticsInfoSize);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(bytesWanted);
        infos->reserve(count);
    } catch (const std::exception&) {  // bad_alloc, or length_error for a size of -1
        ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", static_cast<int>(bytesWanted));
        return false;
    }
    // An empty history (a file just created by the open) is a failed read like any other.
    bool ok = count > 0 && file.ReadRecord(bytes.data(), 0, bytesWanted);
    file.Close();
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, path.c_str());
        return false;
    }
    // infos gets its first element only here, so the failure paths above leave it empty.
    for (std::uint32_t i = 0; i < count; ++i)
        infos->push_back(ParseStatisticsInfo(bytes.data() + i * kStatisticsInfoSize));
    return true;
}
