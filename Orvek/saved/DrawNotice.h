#pragma once
// The notice after a draw: what the new round drew and what every saved set entered for it
// won or lost, in one line a desktop notification (or a console) shows.
//
//   summary  "1239회 2 13 18 32 38 42 + 22"
//   body     "저장한 5게임: 5등 1 (5,000원), 미당첨 4 · 최고 3개 일치"
#include <string>
#include <vector>

#include "store/DrawRecords.h"
#include "store/UserRecords.h"

struct DrawNoticeText {
    int round = 0;
    std::u16string summary;
    std::u16string body;
    int bestMatches = -1;  // most numbers of the draw one set held (-1: no set)
    // Both parts as one line: "summary · body".
    std::u16string Line() const { return summary + u" · " + body; }
};

// The notice of one round from the sets the winning check compared with its draw (the
// check's results; sets of other rounds and sets it only marked unusable are left out).
DrawNoticeText BuildDrawNotice(const DrawRecord& draw, const std::vector<UserNumberRecord>& checked);

// The sets compared with the draws of rounds first..last, as the winning check left them in
// the day files of each round's week (what a tap on the notice shows). False when a draw
// or a day file cannot be read.
bool CheckedSetsOfRounds(int first, int last, std::vector<UserNumberRecord>* sets);
