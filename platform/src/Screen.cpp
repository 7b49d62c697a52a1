#include "platform/Screen.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::atomic<int> g_width{480};
std::atomic<int> g_height{640};

}  // namespace

ScreenSize GetScreenSize() { return ScreenSize{g_width.load(), g_height.load()}; }

void SetScreenSize(ScreenSize size) {
    g_width.store(size.width);
    g_height.store(size.height);
}

bool ParseScreenSize(const std::string& text, ScreenSize* out) {
    // Only the three screens the handheld came with.
    static const ScreenSize kSupported[] = {{240, 320}, {480, 640}, {480, 800}};
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    int w = 0, h = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == x) continue;
        char c = text[i];
        if (c < '0' || c > '9') return false;
        int& target = i < x ? w : h;
        if (target > 100000) return false;
        target = target * 10 + (c - '0');
    }
    for (const ScreenSize& s : kSupported) {
        if (s.width == w && s.height == h) {
            if (out) *out = s;
            return true;
        }
    }
    return false;
}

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
    // 96 dpi on QVGA panels, twice that on the VGA-class ones (the same classes as the
    // resolution factor).
    ScreenSize s = GetScreenSize();
    int w = s.width < s.height ? s.width : s.height;
    int h = s.width < s.height ? s.height : s.width;
    bool vga = w == 480 && (h == 640 || h == 800);
    return vga ? 192 : 96;
}

std::u16string GetOemInfo() { return u"Orvek Linux Handheld"; }
std::u16string GetPlatformType() { return u"PocketPC"; }

}  // namespace platform
