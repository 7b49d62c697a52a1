#pragma once
// Screen metrics of the emulated handheld, chosen by --screen WxH or ORVEK_SCREEN: the
// sizes of the resolution table in either orientation and the square 240x240; default
// 480x640. The screen can be turned while the program runs (RotateScreen).
#include <string>

namespace platform {

struct ScreenSize {
    int width;
    int height;
};

// The first call in a process without an earlier SetScreenSize reads ORVEK_SCREEN (a
// value that is not accepted leaves the default), so any process sees the same screen.
ScreenSize GetScreenSize();
void SetScreenSize(ScreenSize size);
// Swaps width and height (the screen turned by a quarter).
void RotateScreen();
// Reads "--screen WxH" from the arguments (removing it) or ORVEK_SCREEN; false on a value
// that is not an accepted size.
bool ConfigureScreenFromArgs(int& argc, char** argv);
bool ParseScreenSize(const std::string& text, ScreenSize* out);
// "240x320, 320x240, 480x640, 640x480, 480x800, 800x480 or 240x240"
std::string AcceptedScreenSizes();
// The refusal of the front ends: "<program>: --screen and ORVEK_SCREEN take <sizes>".
std::string ScreenSizeRefusal(const std::string& program);

int GetScreenDpi();

// The handheld's resolution table: 240x320 -> 1, 480x640 -> 2, 480x800 -> 2, in either
// orientation; any other size answers 1. "Portrait" here is what the handheld's base
// library called it: width >= height.
bool IsPortrait();
int ResolutionFactor();

// OEM text (device model) and platform type of the emulated handheld.
std::u16string GetOemInfo();
std::u16string GetPlatformType();

}  // namespace platform
