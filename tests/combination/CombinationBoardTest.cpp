// The board of the combination screen: which cell lies under a point on both screen
// sizes, and what sequences of taps leave picked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combination/CombinationBoard.h"
#include "combination/VerifyJob.h"

namespace {

// Checks the geometry and the tap rules of the combination board without opening a window. The hit
// table pairs points in 240x320 units with cells, and the test scales the same points by 1 and by
// 2 for the two screen sizes. The tap table plays sequences of cells on a fresh board and compares
// picks, automatic pick and number of questions at the end. The last test turns a board into the
// request for the verify job. Cells count from 0, so cell 8 stands for number 9.
struct HitCase {
    int x, y;  // 240x320 units
    int cell;  // expected, -1 none
};

// Corners and edges of the documented cells: number n at (5 + 17 * col, 29 + 26 * row),
// 17 x 26; the automatic pick under number 42's column at 211, clear at 237.
const HitCase kHits[] = {
    {5, 29, 0},     {21, 54, 0},    {22, 29, 1},    {4, 29, -1},    {5, 28, -1},    {123, 29, 6},
    {124, 29, -1},  {5, 55, 7},     {107, 55, 13},  {5, 185, 42},   {22, 185, 43},  {39, 185, 44},
    {56, 185, -1},  {107, 185, -1}, {107, 210, -1}, {107, 211, 45}, {123, 236, 45}, {107, 237, 46},
    {123, 262, 46}, {107, 263, -1}, {90, 211, -1},  {64, 120, 24},  {0, 0, -1},
};

}  // namespace

TEST(CombinationBoardTest, CellUnderEveryDocumentedPointOnBothScreens) {
    for (int f : {1, 2}) {
        for (const HitCase& c : kHits) {
            EXPECT_EQ(BoardHitTest(c.x * f, c.y * f, f), c.cell) << "f=" << f << " at " << c.x << "," << c.y;
            // The last pixel inside a cell at f = 2 still belongs to it.
            if (c.cell >= 0 && f == 2) {
                // The right and bottom edges lie just outside the cell. Cell 0 at f = 2 runs from
                // x = 10 to 43 and has right = 44, which already belongs to cell 1.
                const BoardRect r = BoardCellRect(c.cell, 2);
                EXPECT_EQ(BoardHitTest(r.right - 1, r.bottom - 1, 2), c.cell);
                EXPECT_NE(BoardHitTest(r.right, r.bottom - 1, 2), c.cell);
            }
        }
    }
    // The mark is inset by 5 units on each side, so a 17 x 26 cell leaves 7 x 16. At f = 2 the
    // left edge comes to 44 * 2 = 88 and the top to 190 * 2 = 380.
    const BoardRect mark = BoardMarkRect(44, 2);  // number 45: column 2, row 6
    EXPECT_EQ(mark.left, (5 + 34 + 5) * 2);
    EXPECT_EQ(mark.top, (29 + 156 + 5) * 2);
    EXPECT_EQ(mark.Width(), 7 * 2);
    EXPECT_EQ(mark.Height(), 16 * 2);
}

namespace {

constexpr int A = kBoardAutoCell;
constexpr int C = kBoardClearCell;

struct TapCase {
    const char* what;
    std::vector<int> taps;  // cells
    bool answer;            // to the automatic-pick question
    NumberArray picks;
    bool autoPick;
    int questions;
};

// Picks are compared as sorted numbers, taps are cells. In {8, A, 9, 8} the first tap picks number
// 9, A asks once and switches the automatic pick on, and the last two taps change nothing, which
// leaves {9}.
const TapCase kTapCases[] = {
    {"six picks", {0, 10, 20, 30, 40, 44}, true, {1, 11, 21, 31, 41, 45}, false, 0},
    {"a seventh pick is ignored", {0, 1, 2, 3, 4, 5, 6}, true, {1, 2, 3, 4, 5, 6}, false, 0},
    {"un-picking works, then another fits", {0, 1, 2, 3, 4, 5, 0, 6}, true, {2, 3, 4, 5, 6, 7}, false, 0},
    {"auto with none picked: no question", {A}, true, {}, true, 0},
    {"auto with six picked does not switch on", {0, 1, 2, 3, 4, 5, A}, true, {1, 2, 3, 4, 5, 6}, false, 0},
    {"auto with picks asks; yes", {8, 3, A}, true, {4, 9}, true, 1},
    {"auto with picks asks; no changes nothing", {8, 3, A}, false, {4, 9}, false, 1},
    {"numbers are ignored while auto is on", {8, A, 9, 8}, true, {9}, true, 1},
    {"auto off again without a question", {8, A, A, 9}, true, {9, 10}, false, 1},
    {"clear resets the picks and auto", {8, 9, A, C}, true, {}, false, 1},
    {"clear, then picks again", {8, C, 1}, true, {2}, false, 0},
    {"a tap outside every cell", {-1, 47}, true, {}, false, 0},
};

}  // namespace

TEST(CombinationBoardTest, TapSequences) {
    for (const TapCase& c : kTapCases) {
        CombinationBoard board;
        int questions = 0;
        for (int cell : c.taps)
            board.Tap(cell, [&](const std::u16string& q) {
                // The board asks only when the automatic pick is being switched on with some but
                // fewer than six numbers picked; the returned answer decides whether it goes on.
                EXPECT_EQ(q, u"현재 선택되어 있는 번호를 포함하여 자동선택하시겠습니까?");
                ++questions;
                return c.answer;
            });
        EXPECT_EQ(board.Picks(), c.picks) << c.what;
        EXPECT_EQ(board.AutoPick(), c.autoPick) << c.what;
        EXPECT_EQ(questions, c.questions) << c.what;
        EXPECT_EQ(board.State(C), 0u) << c.what;  // the clear cell is never on
    }
}

TEST(CombinationBoardTest, TapReportsWhatToRepaint) {
    CombinationBoard board;
    EXPECT_EQ(board.Tap(3), CombinationBoard::TapResult::Toggled);
    // With cell 3 this makes six picks, so the tap on cell 9 would be a seventh and is ignored.
    for (int cell : {4, 5, 6, 7, 8}) board.Tap(cell);
    EXPECT_EQ(board.Tap(9), CombinationBoard::TapResult::Ignored);
    EXPECT_EQ(board.Tap(C), CombinationBoard::TapResult::Cleared);
    EXPECT_EQ(board.PickedCount(), 0);
}

TEST(CombinationBoardTest, RequestNeedsSixPicksUnlessTheAutomaticPickIsOn) {
    CombinationBoard board;
    // These are numbers 41, 3, 8, 20 and 34, one short of a set.
    for (int cell : {40, 2, 7, 19, 33}) board.Tap(cell);
    CombinationRequest request;
    std::u16string message;
    EXPECT_FALSE(PrepareCombinationRequest(board, &request, &message));
    EXPECT_EQ(message, u"번호검증을 하시려면 6개의 숫자를 선택해주십시오.");

    // Cell 11 adds number 12. The request carries the set in ascending order, whatever the order
    // of the taps.
    board.Tap(11);
    ASSERT_TRUE(PrepareCombinationRequest(board, &request, &message));
    EXPECT_EQ(request.mode, kVerifyModeVerify);
    EXPECT_EQ(request.set, (NumberArray{3, 8, 12, 20, 34, 41}));

    CombinationBoard empty;
    // With no number picked there is no question to answer, so Tap needs no callback. The empty
    // set in the request leaves all six numbers to the generator.
    empty.Tap(A);
    ASSERT_TRUE(PrepareCombinationRequest(empty, &request, &message));
    EXPECT_EQ(request.mode, kVerifyModeGenerate);
    EXPECT_TRUE(request.set.empty());
}
