/*
 * Decides whether the three draw history files and the stored current round fit together, and puts
 * them right when they do not. One routine does the checking for any set of three files:
 * CheckHistory runs it on the live files with the stored round, and RepairHistory runs it without
 * that round, first on the live files and then, if those fail, on the shipped copy. The result's
 * filesOk flag separates a wrong setting from damaged files and so selects both the question put
 * to the user and the matching repair.
 */
#include "update/HistoryCheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/PackageInstall.h"
#include "base/Settings.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/InstallLock.h"
#include "store/DrawFiles.h"
#include "store/SavedSetsChange.h"
#include "update/RoundSettings.h"

namespace {

struct FileFacts {
    bool exists = false;
    std::uint64_t size = 0;
};

std::string Native(DataPathKind kind) {
    std::u16string path;
    GetDataFilePath(kind, &path);
    return platform::ToNativePath(path);
}

// A path that cannot be examined, or that is not a regular file, such as a folder, counts as
// missing.
FileFacts Facts(const std::string& path) {
    struct stat st {};
    FileFacts f;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        f.exists = true;
        f.size = static_cast<std::uint64_t>(st.st_size);
    }
    return f;
}

// Succeeds only when all `size` bytes arrive; after a short read `out` may be partly written and
// must not be used.
bool ReadAt(const std::string& path, std::uint64_t offset, std::size_t size, std::uint8_t* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

std::u16string Num(long long v) { return DecimalText(v); }

// The check over the three files of one folder; `curRound` < 0 skips the settings part.
// `newest` (may be null) gets info.lif's last record once it has been read.
HistoryHealth CheckFiles(const std::string& stcs, const std::string& info, const std::string& infod, int curRound,
                         DrawRecord* newest = nullptr) {
    HistoryHealth h;
    h.curRound = curRound;
    // Returns a copy of `h` for use in a return statement, but also changes `h` itself, which the
    // settings check at the end relies on.
    auto fail = [&](std::u16string problem) {
        h.ok = false;
        h.filesOk = false;
        h.problem = std::move(problem);
        return h;
    };
    struct Part {
        const char16_t* name;
        FileFacts facts;
        std::size_t record;
    } parts[3] = {{u"stcs.lif", Facts(stcs), kStatisticsInfoSize},
                  {u"info.lif", Facts(info), kDrawRecordSize},
                  {u"infod.lif", Facts(infod), kDrawDetailRecordSize}};
    // Whole records are established for all three files first, so the divisions below lose no
    // remainder.
    for (const Part& p : parts) {
        if (!p.facts.exists) return fail(std::u16string(p.name) + u" 파일이 없습니다.");
        if (p.facts.size % p.record != 0)
            return fail(std::u16string(p.name) + u" 파일의 크기(" + Num(static_cast<long long>(p.facts.size)) +
                        u"바이트)가 레코드 크기(" + Num(static_cast<long long>(p.record)) + u"바이트)의 배수가 아닙니다.");
    }
    const long long stcsRounds = static_cast<long long>(parts[0].facts.size / kStatisticsInfoSize);
    const long long infoRounds = static_cast<long long>(parts[1].facts.size / kDrawRecordSize);
    const long long detailRounds = static_cast<long long>(parts[2].facts.size / kDrawDetailRecordSize);
    h.rounds = static_cast<int>(infoRounds);
    if (stcsRounds != infoRounds)
        return fail(u"stcs.lif(" + Num(stcsRounds) + u"회)와 info.lif(" + Num(infoRounds) + u"회)의 회차 수가 다릅니다.");
    // Detail records start at FirstDetailRound, 262 by the header's figure of 261 fewer: 1100
    // rounds need 839 detail records, 262 need one, and 261 or fewer need none.
    const long long expectedDetail = infoRounds >= FirstDetailRound ? infoRounds - (FirstDetailRound - 1) : 0;
    if (detailRounds != expectedDetail)
        return fail(u"infod.lif의 회차 수(" + Num(detailRounds) + u")가 " + Num(infoRounds) + u"회차 기록과 맞지 않습니다(" +
                    Num(expectedDetail) + u"이어야 합니다).");
    // Three empty files pass all the comparisons above. They must be stopped here, because the
    // offset of the last record is computed from the round count less one.
    if (infoRounds == 0) return fail(u"당첨정보가 비어 있습니다.");
    std::uint8_t rec[kDrawRecordSize];
    std::uint8_t nums[kStatisticsInfoSize];
    if (!ReadAt(info, static_cast<std::uint64_t>(infoRounds - 1) * kDrawRecordSize, kDrawRecordSize, rec) ||
        !ReadAt(stcs, static_cast<std::uint64_t>(stcsRounds - 1) * kStatisticsInfoSize, kStatisticsInfoSize, nums))
        return fail(u"당첨정보 파일을 읽을 수 없습니다.");
    const DrawRecord last = ParseDrawRecord(rec);
    // Handed out before the remaining checks, so the caller may use it only when the result is ok.
    if (newest) *newest = last;
    // Rounds are stored from 1 without gaps, so the last of n records must carry round n.
    if (last.round != infoRounds)
        return fail(u"info.lif의 마지막 레코드가 " + Num(infoRounds) + u"회차가 아닙니다(" + Num(last.round) + u"회차).");
    const StatisticsInfo lastNumbers = ParseStatisticsInfo(nums);
    bool same = lastNumbers.bonus == last.numbers.bonus;
    for (int i = 0; i < 6; ++i) same = same && lastNumbers.numbers[i] == last.numbers.numbers[i];
    if (!same) return fail(u"stcs.lif의 마지막 번호가 info.lif의 " + Num(infoRounds) + u"회차 번호와 다릅니다.");
    if (curRound >= 0 && curRound != infoRounds) {
        fail(std::u16string(setting::kCurRound.name) + u"(" + Num(curRound) + u")가 당첨정보 파일의 회차 수(" + Num(infoRounds) + u")와 다릅니다.");
        // Undoes the flag that fail() cleared: the files agree and only the setting is off. `ok`
        // stays false, and HistoryRepairQuestion then offers the lighter repair.
        h.filesOk = true;
    }
    return h;
}

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

HistoryHealth CheckHistory() {
    DWORD cur = 0;
    // A setting that cannot be read becomes 0, not a negative value, so the comparison is still
    // made and any non-empty history reports a mismatch.
    int curRound = TryReadRegDword(setting::kCurRound, &cur) ? static_cast<int>(cur) : 0;
    return CheckFiles(Native(DataPathStatistics), Native(DataPathInfo), Native(DataPathDetail), curRound);
}

std::u16string HistoryDamageText(const HistoryHealth& health) {
    return u"당첨정보 파일이 손상되었습니다.\n" + health.problem;
}

std::u16string HistoryRepairQuestion(const HistoryHealth& health) {
    // Must follow the same split as RepairHistory: files that agree need only their settings
    // rewritten, anything else brings back the shipped copy.
    if (health.filesOk)
        return u"당첨정보 파일에 맞춰 " + Num(health.rounds) + u"회차로 바로잡으시겠습니까?";
    return u"설치본의 당첨정보로 복구하시겠습니까? 저장한 번호는 그대로 남습니다.";
}

std::u16string HistoryRepairedText(int round) {
    return u"당첨정보를 " + Num(round) + u"회차까지 복구했습니다. 업데이트하면 이후 회차를 받습니다.";
}

std::string ShippedHistoryFolder() {
    std::string packageCopy = PackageCopyFolder();
    if (!packageCopy.empty()) return packageCopy + "/Data/System";
    return platform::ToNativePath(std::u16string(g_appGlobals.installPath) + u"Data\\Shipped");
}

// On success only *round is written and on failure only *error; either pointer may be null.
bool RepairHistory(std::u16string* error, int* round) {
    // A writer of the history and the settings like the update: one at a time.
    platform::InstallLock lock;
    if (!lock) {
        if (error) *error = std::u16string(kMessageBusy) + u"\n잠금: " + platform::FromUtf8(lock.Holder());
        return false;
    }
    const std::string live[3] = {Native(DataPathStatistics), Native(DataPathInfo), Native(DataPathDetail)};
    DrawRecord newest{};
    // Checked afresh under the lock, since the files may have changed after the caller's check.
    // The -1 leaves the stored round out, because it is what gets rewritten.
    HistoryHealth files = CheckFiles(live[0], live[1], live[2], -1, &newest);
    if (files.ok) {
        if (!WriteRoundSettings(newest)) {
            if (error) *error = u"당첨정보 설정을 저장할 수 없습니다.";
            return false;
        }
        if (round) *round = files.rounds;
        return true;
    }
    const std::string folder = ShippedHistoryFolder();
    const std::string from[3] = {folder + "/stcs.lif", folder + "/info.lif", folder + "/infod.lif"};
    // The shipped copy must pass the same check before any live file is replaced, so a damaged
    // copy leaves the live files as they were. `newest` now holds the shipped copy's last record.
    HistoryHealth shipped = CheckFiles(from[0], from[1], from[2], -1, &newest);
    if (!shipped.ok) {
        if (error)
            *error = u"설치본의 당첨정보를 사용할 수 없습니다: " + platform::FromUtf8(folder) + u"\n" + shipped.problem;
        return false;
    }
    const DataPathKind kinds[3] = {DataPathStatistics, DataPathInfo, DataPathDetail};
    // Files are replaced one after another, so a failure part-way leaves the earlier ones already
    // exchanged. Another run starts again from the live check.
    for (int i = 0; i < 3; ++i) {
        std::vector<std::uint8_t> bytes;
        if (!ReadWhole(from[i], &bytes)) {
            if (error) *error = u"설치본의 당첨정보를 읽을 수 없습니다: " + platform::FromUtf8(from[i]);
            return false;
        }
        if (!platform::ReplaceFileDurably(Native(kinds[i]), {{bytes.data(), bytes.size()}})) {
            if (error) *error = u"당첨정보 파일을 쓸 수 없습니다: " + platform::FromUtf8(Native(kinds[i]));
            return false;
        }
    }
    // Written last, so the settings point at the shipped round only once all three files are in
    // place.
    if (!WriteRoundSettings(newest)) {
        if (error) *error = u"당첨정보 설정을 저장할 수 없습니다.";
        return false;
    }
    if (round) *round = shipped.rounds;
    return true;
}
