#pragma once
// Day files written byte by byte for the saved-numbers tests.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/FileSystem.h"
#include "store/DayFileStore.h"
#include "support/TempInstall.h"

// A set whose numbers start at `first`, with the given flags.
inline UserNumberRecord SavedSet(int first, int awaiting, int unusable = 0, int checked = 0, int rank = 0) {
    UserNumberRecord r{};
    for (int i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint16_t>(first + i);
    r.awaiting = awaiting;
    r.unusable = unusable;
    r.checked = checked;
    r.rank = static_cast<std::uint16_t>(rank);
    return r;
}

inline std::string DayFilePath(const CalendarDate& d) {
    return platform::ToNativePath(DayFileStore::GetDayFilePath(d, false));
}

// Writes the day file and recounts the day, as saving through the store leaves it.
inline void WriteSavedDay(const CalendarDate& d, std::initializer_list<UserNumberRecord> records, bool recount = true) {
    std::string bytes;
    for (UserNumberRecord r : records) {
        r.year = static_cast<std::int16_t>(d.year);
        r.month = static_cast<std::int16_t>(d.month);
        r.day = static_cast<std::int16_t>(d.day);
        std::string b(kUserNumberRecordSize, '\0');
        SerializeUserNumberRecord(r, reinterpret_cast<std::uint8_t*>(b.data()));
        bytes += b;
    }
    std::filesystem::create_directories(std::filesystem::path(DayFilePath(d)).parent_path());
    TempInstall::writeFile(DayFilePath(d), bytes);
    if (recount) {
        DayFileStore store;
        ASSERT_TRUE(store.RecountDay(d));
    }
}

inline DayCounts CountsOf(const CalendarDate& d) {
    DayFileStore store;
    EXPECT_TRUE(store.LoadMonthSummary(d));
    return store.Summary().days[d.day - 1];
}
