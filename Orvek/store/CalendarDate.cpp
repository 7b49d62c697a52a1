/*
 * Converts calendar days to and from SYSTEMTIME and ISO text, and moves them by whole days through
 * std::chrono. DaysInMonth carries the month check for both IsValid and ParseIsoDate: it gives 0
 * for a month outside 1 to 12, and no day from 1 up passes that limit. The fields themselves are
 * stored unchecked, so ask IsValid before AddDays.
 */
#include "store/CalendarDate.h"

#include <chrono>
#include <cstdio>

#include "base/TextKit.h"

int CalendarDate::DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 1900 divides by 100 but not by 400, so its February keeps 28 days; 2000 divides by 400 and
    // gets 29.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool CalendarDate::IsValid() const {
    // The range the day-file names can hold ("%04d").
    return year >= 100 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

CalendarDate CalendarDate::FromSystemTime(const SYSTEMTIME& t) { return CalendarDate{t.wYear, t.wMonth, t.wDay}; }

SYSTEMTIME CalendarDate::ToSystemTime() const {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    // An invalid date has no weekday, so wDayOfWeek stays 0 for it. For a valid one, c_encoding
    // counts from Sunday = 0, as SYSTEMTIME does.
    if (IsValid()) {
        std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
        t.wDayOfWeek = static_cast<WORD>(std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding());
    }
    return t;
}

CalendarDate CalendarDate::AddDays(int days) const {
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // Going through sys_days carries over month and year ends: 2009-12-31 plus 1 day becomes
    // 2010-01-01.
    year_month_day later{sys_days{ymd} + std::chrono::days{days}};
    return CalendarDate{static_cast<int>(later.year()), static_cast<int>(unsigned(later.month())),
                        static_cast<int>(unsigned(later.day()))};
}

bool ParseIsoDate(std::string_view text, CalendarDate* date, int minYear) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        std::uint64_t v = 0;
        if (!ParseDigitField(text.substr(starts[i], lengths[i]), lengths[i], lengths[i], &v)) return false;
        parts[i] = static_cast<int>(v);
    }
    CalendarDate d{parts[0], parts[1], parts[2]};
    // Month 13 is caught here too, because its day limit is 0. *date is written only after this
    // check, so a failed parse leaves it as it was.
    if (d.year < minYear || d.year > 9999 || d.day < 1 || d.day > CalendarDate::DaysInMonth(d.year, d.month))
        return false;
    *date = d;
    return true;
}

std::string FormatIsoDate(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}
