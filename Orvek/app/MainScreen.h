#pragma once
// The home screen's logic: the newest round and its record, the lucky number of the week,
// the five tap areas and what the picture is put together from. The screen itself
// (app/ui/MainDlg) only executes the drawing list and runs the actions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CurrentRound.h"
#include "combination/Verification.h"
#include "platform/WinTypes.h"
#include "store/DrawRecords.h"

// Tap areas 0 update, 1 draw details, 2 statistics, 3 number combination, 4 saved numbers.
#include "app/MainLayout.h"

// The area's rectangle scaled by the resolution factor (picture coordinates).
MainHitArea ScaledHitArea(int index, int factor, const MainLayout& layout = kMainLayoutPortrait);
// Index of the first area that holds the point (pixels of the picture) strictly inside,
// or -1.
int MainHitTest(int x, int y, int factor, const MainLayout& layout = kMainLayoutPortrait);
// Where the picture sits in a client area of that width (pixels): at the left edge when it
// is as wide as the screen or wider, centred otherwise.
int MainPictureLeft(int clientWidth, int factor, const MainLayout& layout);

using LuckyNumbers = std::array<std::uint16_t, 6>;

// Reads "LuckyNumber": exactly six comma-separated parts, each converted as a decimal
// number. Fewer or more parts: false, nothing logged, the numbers left as they were.
bool ReadLuckyNumber(LuckyNumbers* numbers);
// "%02d,%02d,%02d,%02d,%02d,%02d" for a set of six, else empty.
std::u16string FormatLuckyNumber(const NumberArray& set);
// Writes FormatLuckyNumber(set) to "LuckyNumber" (a failed write logs its line).
bool StoreLuckyNumber(const NumberArray& set);

enum class LuckyNumberResult { Stored, NoHistory, NotFinished, TimedOut, WriteFailed };
// A new lucky number of the week, whether or not one is stored: a generation from no picks
// with the filters of the settings (run by the front end), stored with StoreLuckyNumber.
// `outcome` (may be null) gets the generation's outcome.
LuckyNumberResult GenerateLuckyNumber(VerifyFrontEnd& frontEnd, VerifyOutcome* outcome = nullptr);

// What the home screen shows.
struct MainScreenData {
    DrawRecord record{};   // the newest round's record
    LuckyNumbers lucky{};  // 0 = none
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
std::vector<SkinBlit> BuildMainScreenBlits(const MainScreenData& data, int pressedArea, int factor,
                                           const MainLayout& layout = kMainLayoutPortrait);
