#pragma once
// A calendar day (year, month, day) as the day files are named by it. May hold an invalid
// date (a draw date text with month 13 parses into one); IsValid tells.
#include <compare>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool IsValid() const;
    // Days in the date's month (0 when the month is not 1 to 12).
    static int DaysInMonth(int year, int month);
    static CalendarDate FromSystemTime(const SYSTEMTIME& t);
    SYSTEMTIME ToSystemTime() const;  // 00:00:00
    // The day `days` later (earlier when negative); only for valid dates.
    CalendarDate AddDays(int days) const;

    auto operator<=>(const CalendarDate&) const = default;
};

// "2009-10-18" -> 2009-10-18; false unless the text is YYYY-MM-DD and a real date with a
// year from minYear to 9999 (by default the years a day file can be named by).
bool ParseIsoDate(std::string_view text, CalendarDate* date, int minYear = 100);
// 2009-10-18 -> "2009-10-18" ("%04d-%02d-%02d").
std::string FormatIsoDate(const CalendarDate& date);
