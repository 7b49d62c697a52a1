#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedNow{0};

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
    if (g_fixed.load()) {
        *ms = 0;
        return static_cast<std::time_t>(g_fixedNow.load());
    }
    auto now = std::chrono::system_clock::now();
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

void SetFixedNow(std::optional<std::time_t> when) {
    if (when) {
        g_fixedNow.store(static_cast<std::int64_t>(*when));
        g_fixed.store(true);
    } else {
        g_fixed.store(false);
    }
}

}  // namespace platform
