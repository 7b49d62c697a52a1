/*
 * Holds the emulated screen size for the process and derives values such as the resolution factor
 * from it. The size lives in one atomic word, which is filled by ConfigureScreenFromArgs, by
 * SetScreenSize or, failing both, by the first GetScreenSize. Text from the command line or
 * environment must match the accepted list, whereas SetScreenSize stores what it is given.
 */
#include "platform/Screen.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform {
namespace {

// Width and height in one word, so a reader on another thread never sees half a rotation.
std::atomic<long long> g_size{0};  // 0: not chosen yet
constexpr ScreenSize kDefault{480, 640};

// The unsigned cast stops a negative height from spreading its sign bits over the width. An
// accepted size never packs to 0, the mark for "not chosen".
long long Pack(ScreenSize s) { return (static_cast<long long>(s.width) << 32) | static_cast<unsigned>(s.height); }
ScreenSize Unpack(long long v) { return ScreenSize{static_cast<int>(v >> 32), static_cast<int>(v & 0xFFFFFFFF)}; }

// The screen sizes of the resolution table in both orientations, then the square one.
constexpr ScreenSize kAccepted[] = {{240, 320}, {320, 240}, {480, 640}, {640, 480}, {480, 800}, {800, 480}, {240, 240}};

}  // namespace

ScreenSize GetScreenSize() {
    long long v = g_size.load();
    if (v != 0) return Unpack(v);
    ScreenSize chosen = kDefault;
    const char* env = std::getenv("ORVEK_SCREEN");
    // ParseScreenSize writes only on a match, so an unusable setting leaves the default in place.
    if (env && *env) ParseScreenSize(env, &chosen);
    long long expected = 0;
    // An earlier SetScreenSize on another thread wins.
    g_size.compare_exchange_strong(expected, Pack(chosen));
    // Read again because the exchange may have lost to another thread's size.
    return Unpack(g_size.load());
}

void SetScreenSize(ScreenSize size) { g_size.store(Pack(size)); }

void RotateScreen() {
    ScreenSize s = GetScreenSize();
    SetScreenSize(ScreenSize{s.height, s.width});
}

std::string AcceptedScreenSizes() {
    std::string out;
    const std::size_t n = sizeof kAccepted / sizeof kAccepted[0];
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += std::to_string(kAccepted[i].width) + "x" + std::to_string(kAccepted[i].height);
    }
    return out;
}

std::string ScreenSizeRefusal(const std::string& program) {
    return program + ": --screen and ORVEK_SCREEN take " + AcceptedScreenSizes();
}

bool ParseScreenSize(const std::string& text, ScreenSize* out) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    int w = 0, h = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == x) continue;
        char c = text[i];
        if (c < '0' || c > '9') return false;
        int& target = i < x ? w : h;
        // Stops long digit strings before int overflows: the largest value that can be built is
        // 100000 * 10 + 9.
        if (target > 100000) return false;
        target = target * 10 + (c - '0');
    }
    for (const ScreenSize& s : kAccepted) {
        if (s.width == w && s.height == h) {
            if (out) *out = s;
            return true;
        }
    }
    return false;
}

// The first --screen option wins and the environment is then not looked at. Returns false for a
// missing or unaccepted size.
bool ConfigureScreenFromArgs(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string value;
        int consumed = 0;
        if (std::strcmp(arg, "--screen") == 0) {
            if (i + 1 >= argc) return false;
            value = argv[i + 1];
            consumed = 2;
        } else if (std::strncmp(arg, "--screen=", 9) == 0) {
            value = arg + 9;
            consumed = 1;
        } else {
            continue;
        }
        ScreenSize size{};
        if (!ParseScreenSize(value, &size)) return false;
        SetScreenSize(size);
        // Closes the gap and moves the null terminator along: {app, --screen, 480x640, f} becomes
        // {app, f} with argc 2. argv[argc] must therefore be readable.
        for (int k = i; k + consumed <= argc; ++k) argv[k] = argv[k + consumed];
        argc -= consumed;
        return true;
    }
    const char* env = std::getenv("ORVEK_SCREEN");
    if (env && *env) {
        ScreenSize size{};
        if (!ParseScreenSize(env, &size)) return false;
        SetScreenSize(size);
    }
    return true;
}

int GetScreenDpi() {
    // 96 dpi on QVGA panels, twice that on the VGA-class ones (resolution factor 2).
    return ResolutionFactor() == 2 ? 192 : 96;
}

std::u16string GetOemInfo() { return u"Orvek Linux Handheld"; }
std::u16string GetPlatformType() { return u"PocketPC"; }

namespace {
struct ResolutionRow {
    int width;
    int height;
    int factor;
};
constexpr ResolutionRow kResolutions[] = {{240, 320, 1}, {480, 640, 2}, {480, 800, 2}};
}  // namespace

bool IsPortrait() {
    ScreenSize s = GetScreenSize();
    return s.width >= s.height;
}

// The table lists the narrow side first, so 640x480 is looked up as 480x640 and gives 2; 240x240
// has no row and gives 1.
int ResolutionFactor() {
    ScreenSize s = GetScreenSize();
    int w = s.width, h = s.height;
    if (IsPortrait()) std::swap(w, h);
    for (const ResolutionRow& row : kResolutions)
        if (row.width == w && row.height == h) return row.factor;
    return 1;
}

}  // namespace platform
