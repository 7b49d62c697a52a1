// Files the program reads back that outside bytes can end up in: the skin archive, the
// three history files, day files and month summaries, the hive.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "KRCBL.h"
#include "app/SkinArchive.h"
#include "base/CurrentRound.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "saved/SavedDay.h"
#include "statistics/StatisticsTables.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"
#include "update/DrawDetails.h"

namespace fs = std::filesystem;

namespace {

std::string NativeInstall() { return platform::ToNativePath(std::u16string(g_appGlobals.installPath)); }

// Every file below a folder (recursively), as paths.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    // Folders go into the set as well as files, since the iterator yields both. The error_code
    // forms keep a missing or unreadable folder from throwing: the walk stops there and the set
    // holds what was found so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        out.insert(it->path().lexically_normal().string());
    return out;
}

}  // namespace

int FuzzSkinArchive(const std::uint8_t* data, std::size_t size) {
    const fs::path install = fs::path(NativeInstall()).lexically_normal();
    const fs::path skins = (install / "Skins").lexically_normal();
    const std::u16string archive = FuzzDevicePath(u"Skins\\fuzz.skn");
    // The archive has to be on disk before the snapshot below, so that fuzz.skn and the Skins
    // folder itself count as old and not as something the extraction made.
    FuzzWriteFile(archive, FuzzBytes(data, size));
    // The install's parent too: a name with ".." would land there first.
    const std::set<std::string> before = FilesBelow(install.parent_path());

    (void)ExtractSkinArchive(u"%sSkins\\%s.img", archive.c_str());

    const std::string skinsPrefix = skins.string() + "/";
    for (const std::string& path : FilesBelow(install.parent_path())) {
        if (before.count(path)) continue;
        // Only "<install>Skins\<name>.img" may appear: right in the Skins folder.
        const fs::path p(path);
        // Both sides are normalised, so they compare as plain paths: Skins/a.img passes,
        // Skins/sub/a.img fails on its parent and Skins/a.txt on its extension. A new folder has
        // to pass the same test.
        if (p.parent_path() != skins || p.extension() != ".img") FuzzViolation("the skin archive wrote outside Skins");
    }
    (void)DeleteExtractedSkinImages();
    // Takes away the archive and leftover images, so that they cannot show up in the next input's
    // snapshot.
    FuzzRemove(FuzzDevicePath(u"Skins"));
    return 0;
}

int FuzzHistoryFiles(const std::uint8_t* data, std::size_t size) {
    // The same bytes as each of the three history files: each has its own record size.
    for (DataPathKind kind : {DataPathStatistics, DataPathInfo, DataPathDetail}) {
        std::u16string path;
        GetDataFilePath(kind, &path);
        FuzzWriteFile(path, FuzzBytes(data, size));
    }
    std::vector<StatisticsInfo> history;
    if (LoadStatisticsInfo(&history) && !history.empty()) {
        // The tables are asked for the range 1 to last, and the empty check above keeps last at 1
        // or more.
        const int last = static_cast<int>(history.size());
        for (StatisticsKind kind : {StatisticsKind::WinCount, StatisticsKind::Sum, StatisticsKind::LastDigitSum,
                                    StatisticsKind::OddEven, StatisticsKind::Spread}) {
            for (bool bonus : {false, true}) (void)BuildStatisticsTable(kind, history, 1, last, bonus);
        }
        (void)BuildStatisticsTable(StatisticsKind::Recent, history, 1, std::min(last, 10), true);
        (void)CountRecent(history, last + 3, false);
    }
    // Counts whole records only: two and a half records give 2, so the loop below tries 2 and 3,
    // on both sides of where the complete records end. Input shorter than one record gives 0, and
    // round 0 is then tried too.
    const int records = static_cast<int>(size / kDrawRecordSize);
    for (int round : {1, 2, records, records + 1, FirstDetailRound, FirstDetailRound + 1}) {
        DrawRecord record;
        if (ReadDrawRecord(round, &record)) {
            (void)DrawTitleText(record);
            (void)DrawNumbersText(record);
            (void)DrawTierRows(record);
        }
        DrawDetails details;
        if (LoadDrawDetails(round, &details)) (void)DrawStoreRows(details.detail);
    }
    (void)ReadNewestDetailsRound();
    // The history files must not outlive the input that made them, or the next run could read old
    // bytes.
    FuzzRemove(FuzzDevicePath(u"Data"));
    return 0;
}

int FuzzDayFiles(const std::uint8_t* data, std::size_t size) {
    // A fixed day lets the result depend on the input bytes and not on the clock.
    const CalendarDate day{2026, 3, 2};
    FuzzWriteFile(DayFileStore::GetDayFilePath(day, false), FuzzBytes(data, size));
    FuzzWriteFile(DayFileStore::GetDayFilePath(day, true), FuzzBytes(data, size));

    DayFileStore store;
    if (store.LoadDay(day)) {
        for (int i = 0; i < store.RecordCount(); ++i) {
            // Runs the filter values 0 to 7 over each loaded record, whatever state the bytes gave
            // it.
            for (int filter = 0; filter < 8; ++filter) (void)store.MatchesStateFilter(i, filter);
            (void)store.GetAmountText(i);
            (void)SetNumbersText(store.Records()[static_cast<std::size_t>(i)]);
            (void)DrawStateText(store.Records()[static_cast<std::size_t>(i)]);
        }
    }
    (void)store.LoadMonthSummary(day);
    std::vector<UserNumberRecord> records;
    (void)LoadSavedDay(day, &records);
    FuzzRemove(FuzzDevicePath(u"Data"));
    return 0;
}

int FuzzHive(const std::uint8_t* data, std::size_t size) {
    // A new file name every time, so no connection to an earlier junk hive is reused.
    static std::atomic<unsigned> counter{0};
    // Kept so that the hive in use before can be put back at the end.
    const std::string previous = platform::HivePath();
    const std::string junk = NativeInstall() + "/junk-" + std::to_string(counter++) + ".db";
    // The bytes are in place before the hive path points at them, so the registry calls below meet
    // the junk from the first one on.
    FuzzWriteFile(platform::FromNativePath(junk), FuzzBytes(data, size));
    platform::SetHivePath(junk);

    constexpr const char16_t* kRoot = setting::kRootKey;
    constexpr const char16_t* kLottoInfo = setting::kLottoInfoKey;
    // Plain reads come first, while the file still holds the fuzz bytes. Setting the round to 360
    // and deleting the key come last, because they would change what the reads see.
    DWORD value = 0;
    (void)KB_GetRegDW(HKEY_LOCAL_MACHINE, kLottoInfo, setting::kCurRound.name, &value);
    // KB_GetRegSZ is given no buffer length, so the room is fixed here: 513 units hold 512
    // characters and the closing zero.
    WCHAR text[513] = {};
    (void)KB_GetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfo, setting::kCurLotteryDate.name, text);
    KBStringArray names;
    (void)KB_RegEnumKey(HKEY_LOCAL_MACHINE, kRoot, &names);
    (void)KB_RegEnumValue(HKEY_LOCAL_MACHINE, kLottoInfo, &names);
    int round = 0;
    (void)ReadCurrentRound(&round);
    (void)InitRegistrySettings(1);
    (void)KB_SetRegDW(HKEY_LOCAL_MACHINE, kLottoInfo, setting::kCurRound.name, 360);
    (void)KB_DeleteRegKey(HKEY_LOCAL_MACHINE, kLottoInfo);

    platform::SetHivePath(previous);
    // SQLite can leave a write-ahead log, a shared memory file or a rollback journal beside a
    // database. Each run has its own file name, so leftovers would pile up. A missing file is no
    // error for fs::remove.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        fs::remove(junk + suffix, ec);
    }
    return 0;
}
