#pragma once
// Where everything of the home screen sits, in 240x320 units (times the resolution factor):
// one table per orientation. The screen draws and hit-tests from it, the skin tool draws
// the backgrounds and pressed images to it, and the tests check against it.
//
// This header needs nothing but the skin image numbers, so the skin tool can share it.
#include "app/SkinArchive.h"

// A point hits an area when it lies strictly inside: left < x < right, top < y < bottom.
struct MainHitArea {
    int left, top, right, bottom;
};
constexpr int kMainAreaCount = 5;

struct MainLayout {
    int width, height;  // the background picture
    int background;     // skin image of the background
    int firstPressed;   // skin image of area 0's pressed picture; areas follow in order
    MainHitArea areas[kMainAreaCount];
    // The pressed picture of each area, copied at the area's left-top corner.
    struct {
        int width, height;
    } pressed[kMainAreaCount];
    int roundX, roundY;  // first digit of the round number, digits 10 x 14
    int winX, winY;      // first winning ball, then every 30 units
    int bonusX;          // the bonus ball
    int amountRight;     // prize amounts end here
    int tierY[3];        // prize amounts of tiers 1 to 3
    int luckyX, luckyY;  // first lucky ball, then every 30 units
};

// Taller than wide (dialog template 102): 240 x 260 above the menu bar.
inline constexpr MainLayout kMainLayoutPortrait = {
    240,
    260,
    SkinMain,
    SkinMenuUpdate,
    {{151, 8, 235, 41}, {153, 68, 235, 100}, {153, 100, 235, 132}, {153, 132, 235, 164}, {153, 164, 235, 196}},
    {{82, 32}, {82, 32}, {82, 32}, {82, 32}, {82, 32}},
    12,
    6,
    4,
    38,
    204,
    125,
    {95, 133, 171},
    4,
    225,
};

// Landscape and square (dialog template 103): 240 x 214, which is what a 240-high screen
// leaves above the menu bar; the same picture fits the square screen, and on wider
// screens it is centred. The header and the winning balls stay where they are in portrait,
// the prize cards and the menu column are shorter, the lucky number closes the picture.
inline constexpr MainLayout kMainLayoutLandscape = {
    240,
    214,
    SkinMainWide,
    SkinMenuUpdateWide,
    {{151, 8, 235, 41}, {153, 72, 235, 98}, {153, 98, 235, 124}, {153, 124, 235, 150}, {153, 150, 235, 176}},
    {{82, 32}, {82, 26}, {82, 26}, {82, 26}, {82, 26}},
    12,
    6,
    4,
    38,
    204,
    125,
    {90, 126, 162},
    4,
    182,
};

// The layout of the screen's orientation: landscape whenever it is not taller than wide.
constexpr const MainLayout& MainLayoutFor(bool notTallerThanWide) {
    return notTallerThanWide ? kMainLayoutLandscape : kMainLayoutPortrait;
}

// The portrait tap areas (the handheld's own table).
inline constexpr const MainHitArea (&kMainHitAreas)[kMainAreaCount] = kMainLayoutPortrait.areas;
