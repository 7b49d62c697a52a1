#pragma once
// Screen metrics of the emulated handheld: 240x320, 480x640 or 480x800 (portrait),
// chosen by --screen WxH or ORVEK_SCREEN; default 480x640.
#include <string>

namespace platform {

struct ScreenSize {
    int width;
    int height;
};

ScreenSize GetScreenSize();
void SetScreenSize(ScreenSize size);
// Reads "--screen WxH" from the arguments (removing it) or ORVEK_SCREEN; false on a
// malformed value.
bool ConfigureScreenFromArgs(int& argc, char** argv);
bool ParseScreenSize(const std::string& text, ScreenSize* out);

int GetScreenDpi();

// OEM text (device model) and platform type of the emulated handheld.
std::u16string GetOemInfo();
std::u16string GetPlatformType();

}  // namespace platform
