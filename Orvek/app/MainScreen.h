#pragma once
// The home screen's logic: the newest round and its record, the lucky number of the week,
// the five tap areas and what the picture is put together from. The screen itself
// (app/ui/MainDlg) only executes the drawing list and runs the actions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "store/DrawRecords.h"

// Tap areas in 240x320 units; a point hits when it lies strictly inside.
struct MainHitArea {
    int left, top, right, bottom;
};
constexpr int kMainAreaCount = 5;
constexpr MainHitArea kMainHitAreas[kMainAreaCount] = {
    {151, 8, 235, 41},    // 0 update
    {153, 68, 235, 100},  // 1 draw details
    {153, 100, 235, 132}, // 2 statistics
    {153, 132, 235, 164}, // 3 number combination
    {153, 164, 235, 196}, // 4 saved numbers
};

// The area's rectangle scaled by the resolution factor.
MainHitArea ScaledHitArea(int index, int factor);
// Index of the first area that holds the point (pixels) strictly inside, or -1.
int MainHitTest(int x, int y, int factor);

using LuckyNumbers = std::array<std::uint16_t, 6>;

// Reads "CurRound" (LottoInfo) with its progress and error lines.
bool ReadCurrentRound(int* round);
// Reads "LuckyNumber": exactly six comma-separated parts, each converted as a decimal
// number. Fewer or more parts: false, nothing logged, the numbers left as they were.
bool ReadLuckyNumber(LuckyNumbers* numbers);
// "%02d,%02d,%02d,%02d,%02d,%02d" for a set of six, else empty.
std::u16string FormatLuckyNumber(const NumberArray& set);

// What the home screen shows.
struct MainScreenData {
    DrawRecord record{};  // the newest round's record
    LuckyNumbers lucky{}; // 0 = none
};
// Round, then its record (cleared first), then the lucky number. A failed step ends it:
// what was read up to then stays.
bool RefreshMainScreen(MainScreenData* data);

// One block transfer of the picture: from a skin image (index of the skin table), copied
// or with the mask technique (mask >= 0). Coordinates in pixels.
struct SkinBlit {
    int image;
    int mask;  // -1: copy
    int srcX, srcY, width, height;
    int dstX, dstY;
};

// The picture of the home screen, in drawing order: background, winning balls, lucky
// balls, round number, prize amounts of tiers 1-3, then the pressed area's image.
// A number outside 1-45 has no ball and leaves its place empty; a round below 1 draws no
// digits; in a prize text only digits and commas have glyphs, anything else is skipped.
std::vector<SkinBlit> BuildMainScreenBlits(const MainScreenData& data, int pressedArea, int factor);
