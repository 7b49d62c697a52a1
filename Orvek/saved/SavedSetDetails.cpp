/*
 * Turns one record into label and text pairs for display, with a dash where round, rank or amount
 * has no value, and places ball numbers on a grid.
 */
#include "saved/SavedSetDetails.h"

#include "LottoTypes.h"
#include "base/NumberText.h"
#include "saved/SavedDay.h"

std::u16string DetailStateText(const UserNumberRecord& r) {
    if (GetDrawState(r) == DrawStateWon) return u"당첨";
    return DrawStateText(r);
}

std::array<DetailRow, 5> BasicInfoRows(const UserNumberRecord& r) {
    const std::u16string dateText = DayDateText(CalendarDate{r.year, r.month, r.day});

    std::u16string round = u" - ";
    if (r.round != 0) round = DecimalText(r.round) + u"회차";
    std::u16string rank = u" - ";
    // Both 0 and NoRank fall outside 1 to 5 and keep the dash.
    if (r.rank >= 1 && r.rank <= 5) rank = DecimalText(r.rank) + u"등";
    std::u16string amount = FixedText(r.amount);
    if (amount.empty()) amount = u" - ";
    return {DetailRow{u"등록일자", dateText}, DetailRow{u"상태", DetailStateText(r)}, DetailRow{u"당첨회차", round},
            DetailRow{u"순위", rank}, DetailRow{u"당첨금액", amount}};
}

std::array<DetailRow, 9> VerifyResultRows(const UserNumberRecord& r) {
    std::array<DetailRow, 9> rows;
    for (int i = 0; i < kVerifyFilterCount; ++i)
        rows[static_cast<std::size_t>(i)] = DetailRow{kVerifyFilterNames[i], VerifyResultText(r.verify[i])};
    return rows;
}

// Ten balls to a row, counted from 0: 10 lands in column 9 of row 0, 11 in column 0 of row 1 and
// 45 in column 4 of row 4. The outputs stay untouched on false.
bool BallSheetCell(int number, int* column, int* row) {
    if (number < 1 || number > 45) return false;
    *column = (number - 1) % 10;
    *row = (number - 1) / 10;
    return true;
}
