/*
 * Supplies the current time as local or UTC SYSTEMTIME fields or as a time_t, taken from the
 * system clock or from a fixed instant. Every read passes through NowWithMs, which first makes
 * sure the environment has been read and then picks the source. The fixed instant is process-wide
 * state in two atomics, set by the environment or by SetFixedNow.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace platform {
namespace {

// g_fixedNow counts only while this is true; setters store the value first, so a reader that sees
// the flag also finds a value.
std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedNow{0};
std::once_flag g_environmentRead;

// ORVEK_NOW fixes "now" for the whole process (the program, orvek-cli, the gallery), read the
// first time the clock is used; a SetFixedNow call after that wins. A value that is no
// date says so once and leaves the real clock.
void ReadEnvironmentOnce() {
    std::call_once(g_environmentRead, [] {
        const char* text = std::getenv("ORVEK_NOW");
        if (!text || !*text) return;
        std::time_t when = 0;
        if (!ParseFixedNow(text, &when)) {
            std::fprintf(stderr, "ORVEK_NOW='%s' is not YYYY-MM-DD[THH:MM:SS]; using the real clock\n", text);
            return;
        }
        g_fixedNow.store(static_cast<std::int64_t>(when));
        g_fixed.store(true);
    });
}

// tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and 1.
void Fill(const std::tm& tm, WORD ms, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = ms;
}

// Seconds and milliseconds of "now"; a fixed now has no milliseconds.
std::time_t NowWithMs(WORD* ms) {
    ReadEnvironmentOnce();
    if (g_fixed.load()) {
        *ms = 0;
        return static_cast<std::time_t>(g_fixedNow.load());
    }
    auto now = std::chrono::system_clock::now();
    // Both parts come from one reading, so they belong together: 1700000000123 ms gives 1700000000
    // s and 123 ms.
    auto msTotal = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    *ms = static_cast<WORD>(msTotal % 1000);
    return static_cast<std::time_t>(msTotal / 1000);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    WORD ms = 0;
    std::time_t t = NowWithMs(&ms);
    std::tm tm{};
    localtime_r(&t, &tm);
    Fill(tm, ms, out);
}

void GetSystemTime(SYSTEMTIME* out) {
    if (!out) return;
    WORD ms = 0;
    std::time_t t = NowWithMs(&ms);
    std::tm tm{};
    gmtime_r(&t, &tm);
    Fill(tm, ms, out);
}

std::time_t Now() {
    WORD ms = 0;
    return NowWithMs(&ms);
}

// text must not be null. *when is written only on success.
bool ParseFixedNow(const char* text, std::time_t* when) {
    // The date-only form leaves the time fields at 0, which means local midnight.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    const std::string_view all(text);
    if (all.size() == 10) {
        if (std::sscanf(text, "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3 || used != 10) return false;
    } else if (all.size() == 19) {
        if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 || used != 19)
            return false;
    } else {
        return false;
    }
    // Exactly the form: digits, with '-', 'T' and ':' in their places.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // sscanf skips blanks before a number, so "2024- 1- 5" gets past it with used at 10; this
        // check refuses it.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (all[i] < '0' || all[i] > '9') : all[i] != want) return false;
    }
    // February has 29 here; the leap test below then refuses 2023-02-29 and keeps 2024-02-29.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;  // local time, as the device's clock shows it
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    *when = t;
    return true;
}

void SetFixedNow(std::optional<std::time_t> when) {
    // Uses up the one environment read first, so a later clock call cannot overwrite what is set
    // here.
    ReadEnvironmentOnce();
    if (when) {
        g_fixedNow.store(static_cast<std::int64_t>(*when));
        g_fixed.store(true);
    } else {
        g_fixed.store(false);
    }
}

}  // namespace platform
