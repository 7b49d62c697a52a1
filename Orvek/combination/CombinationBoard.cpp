/*
 * Turns taps and holds on the number board into cell states and an exclusion mask, and those into
 * the request for the verify job. The geometry is worked out at factor 1 and multiplied by f, and
 * the hit test searches the same cell rectangles, so what is drawn and what is tapped agree. Tap
 * settles what the automatic pick allows before Toggle changes a state; Hold works on the mask
 * alone. Toggle, Hold and SetExcludedMask each check the other side first, so a number is never
 * both picked and excluded.
 */
#include "combination/CombinationBoard.h"

#include "combination/CombinationSettings.h"
#include "combination/VerifyJob.h"

namespace {
constexpr int kCellWidth = 17;
constexpr int kCellHeight = 26;
constexpr int kBoardLeft = 5;
constexpr int kBoardTop = 29;
}  // namespace

BoardRect BoardPictureRect(int f) {
    return {kBoardLeft * f, kBoardTop * f, (kBoardLeft + 119) * f, (kBoardTop + 230) * f};
}

// At f = 1 the clear cell ends at 237 + 26 = 263, so 263 - 29 = 234 pixels are needed. A client
// height of 148 leaves 148 - 31 = 117 and gives 0.5. Without any room, 0.1 keeps the scale above
// zero.
double BoardSqueeze(int clientHeight, int f) {
    const int needed = (BoardCellRect(kBoardClearCell, 1).bottom - kBoardTop) * f;
    const int room = clientHeight - (kBoardTop + 2) * f;
    if (room >= needed) return 1.0;
    return room > 0 ? static_cast<double>(room) / needed : 0.1;
}

BoardRect BoardCellRect(int cell, int f) {
    int column, top;
    if (cell >= 0 && cell < kBoardNumberCells) {
        column = cell % 7;
        top = kBoardTop + kCellHeight * (cell / 7);
    } else if (cell == kBoardAutoCell || cell == kBoardClearCell) {
        // Below number 42's column: two rows down, and the clear cell one more.
        column = 6;
        // These tops are rows 7 and 8 of the number grid: 29 + 26 * 7 = 211 and 29 + 26 * 8 = 237.
        top = cell == kBoardAutoCell ? 211 : 237;
    } else {
        // An empty rectangle contains no point, because right and bottom are exclusive.
        return {};
    }
    const int left = kBoardLeft + kCellWidth * column;
    return {left * f, top * f, (left + kCellWidth) * f, (top + kCellHeight) * f};
}

BoardRect BoardMarkRect(int cell, int f) {
    BoardRect r = BoardCellRect(cell, f);
    return {r.left + 5 * f, r.top + 5 * f, r.right - 5 * f, r.bottom - 5 * f};
}

int BoardHitTest(int x, int y, int f) {
    for (int cell = 0; cell < kBoardCellCount; ++cell)
        if (BoardCellRect(cell, f).Contains(x, y)) return cell;
    return -1;
}

int CombinationBoard::PickedCount() const {
    int n = 0;
    for (int i = 0; i < kBoardNumberCells; ++i) n += states_[i] == 1;
    return n;
}

NumberArray CombinationBoard::Picks() const {
    NumberArray picks;
    for (int i = 0; i < kBoardNumberCells; ++i)
        if (states_[i] == 1) picks.push_back(static_cast<std::uint16_t>(i + 1));
    return picks;
}

// The automatic cell passes the same limit, so it cannot go on while six numbers are picked. The
// caller must have checked the cell's range.
void CombinationBoard::Toggle(int cell) {
    if (Excluded(cell)) return;
    if (states_[cell] == 1) {
        states_[cell] = 0;
    } else if (PickedCount() <= 5) {
        states_[cell] = 1;
    }
}

CombinationBoard::TapResult CombinationBoard::Tap(int cell, const AskFunction& ask) {
    if (cell < 0 || cell >= kBoardCellCount) return TapResult::Ignored;
    if (cell == kBoardClearCell) {
        Clear();
        return TapResult::Cleared;
    }
    // Toggle may refuse without saying so; comparing with the old state tells a refusal from a
    // change.
    const DWORD before = states_[cell];
    if (cell == kBoardAutoCell) {
        const int p = PickedCount();
        // With no picks there is nothing to keep, and with six Toggle refuses anyway, so neither
        // case asks.
        if (!AutoPick() && p >= 1 && p <= 5 && ask && !ask(kAskAutoKeepPicks)) return TapResult::Ignored;
    } else if (AutoPick()) {
        // While the automatic pick is on the picks stay as they are.
        return TapResult::Ignored;
    }
    Toggle(cell);
    return states_[cell] != before ? TapResult::Toggled : TapResult::Ignored;
}

CombinationBoard::TapResult CombinationBoard::Hold(int cell) {
    if (cell < 0 || cell >= kBoardNumberCells) return TapResult::Ignored;
    // Cell 0 is number 1 and uses bit 1; bit 0 stays unused.
    const std::uint64_t bit = std::uint64_t(1) << (cell + 1);
    if (excluded_ & bit) {
        excluded_ &= ~bit;
        return TapResult::Toggled;
    }
    if (states_[cell] == 1 || __builtin_popcountll(excluded_) >= kMaxExcludedNumbers) return TapResult::Ignored;
    excluded_ |= bit;
    return TapResult::Toggled;
}

void CombinationBoard::SetExcludedMask(std::uint64_t mask) {
    excluded_ = 0;
    // Goes upwards, so a mask with too many numbers keeps its lowest 39. Picked numbers and bits
    // outside 1 to 45 are dropped.
    for (int cell = 0; cell < kBoardNumberCells; ++cell)
        if (((mask >> (cell + 1)) & 1) && states_[cell] != 1 && __builtin_popcountll(excluded_) < kMaxExcludedNumbers)
            excluded_ |= std::uint64_t(1) << (cell + 1);
}

bool PrepareCombinationRequest(const CombinationBoard& board, CombinationRequest* request, std::u16string* message) {
    // The request is filled before the check, so it holds the picks even when the result is false.
    request->set = board.Picks();
    request->mode = board.AutoPick() ? kVerifyModeGenerate : kVerifyModeVerify;
    request->excluded = board.ExcludedMask();
    if (!board.AutoPick() && request->set.size() != 6) {
        if (message) *message = kMessageSixNumbers;
        return false;
    }
    return true;
}
