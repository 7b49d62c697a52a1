#pragma once
// The 45-number board of the combination screen without its widgets: the 47 cells
// (numbers 1-45, the automatic pick, clear), where they lie on the screen, what a tap on
// each does, and the set the picks make. The screen, orvek-cli and the tests drive it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "LottoTypes.h"
#include "platform/WinTypes.h"

constexpr int kBoardNumberCells = 45;
constexpr int kBoardAutoCell = 45;   // automatic pick
constexpr int kBoardClearCell = 46;  // clears the board
constexpr int kBoardCellCount = 47;

// A cell's rectangle in client pixels; right and bottom are exclusive.
struct BoardRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Where the board picture goes (5f, 29f, 119f x 230f) and cell i on a screen of factor f.
BoardRect BoardPictureRect(int f);
BoardRect BoardCellRect(int cell, int f);
// The black mark of a picked cell: its rectangle less 5f on every side.
BoardRect BoardMarkRect(int cell, int f);
// The first cell, in cell order, that holds the point; -1 outside all of them.
int BoardHitTest(int x, int y, int f);
// How much the board is pressed together from its top edge so that all of it, down to
// the clear cell, fits a client area that is lower than the board (a turned or square
// screen): 1 when it fits, else the client's room below the board's top (less 2f) over
// the board's height.
double BoardSqueeze(int clientHeight, int f);

inline constexpr const char16_t* kAskAutoKeepPicks = u"현재 선택되어 있는 번호를 포함하여 자동선택하시겠습니까?";
inline constexpr const char16_t* kMessageSixNumbers = u"번호검증을 하시려면 6개의 숫자를 선택해주십시오.";
inline constexpr const char16_t* kMessageCombineTimedOut =
    u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.";
// Without a draw history there is nothing to verify against: the way to get one.
inline constexpr const char16_t* kMessageNoHistory =
    u"당첨번호 정보가 없어 번호검증을 할 수 없습니다. 먼저 당첨번호 업데이트를 실행해 주십시오.";

class CombinationBoard {
public:
    // Asked before the automatic pick goes on over one to five picks; true = yes.
    using AskFunction = std::function<bool(const std::u16string& question)>;

    enum class TapResult {
        Ignored,  // nothing changed
        Toggled,  // the tapped cell changed state (repaint it)
        Cleared,  // every cell went to 0 (repaint the board)
    };

    // A tap on cell `cell` (-1 or out of range: ignored). `ask` may be empty: then the
    // question counts as answered yes.
    TapResult Tap(int cell, const AskFunction& ask = {});
    void Clear() { states_.fill(0); }
    // Tap-and-hold on a number: excludes it from the automatic pick, or allows it again
    // (also while the automatic pick is on). A picked number cannot be excluded, nor more
    // than kMaxExcludedNumbers. An excluded number cannot be picked. Clear keeps them.
    TapResult Hold(int cell);
    bool Excluded(int cell) const { return cell >= 0 && cell < kBoardNumberCells && ((excluded_ >> (cell + 1)) & 1); }
    // Bit v: number v excluded.
    std::uint64_t ExcludedMask() const { return excluded_; }
    void SetExcludedMask(std::uint64_t mask);

    DWORD State(int cell) const { return cell >= 0 && cell < kBoardCellCount ? states_[cell] : 0; }
    bool AutoPick() const { return states_[kBoardAutoCell] == 1; }
    int PickedCount() const;
    // The picked numbers, ascending.
    NumberArray Picks() const;

private:
    void Toggle(int cell);
    std::array<DWORD, kBoardCellCount> states_{};
    std::uint64_t excluded_ = 0;
};

// What "번호검증" runs for the board: the mode and the set (the picks). False with the
// message to show when the automatic pick is off and the picks are not exactly six.
struct CombinationRequest {
    DWORD mode = 0;  // kVerifyModeVerify / kVerifyModeGenerate
    NumberArray set;
    std::uint64_t excluded = 0;  // generate: numbers never drawn
};
bool PrepareCombinationRequest(const CombinationBoard& board, CombinationRequest* request, std::u16string* message);
