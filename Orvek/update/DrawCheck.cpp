/*
 * Checks the facts of one draw and words the refusal when they break a rule. CheckDrawFacts stops
 * at the first fault, so the order of its tests decides which one is reported, and later tests
 * build on earlier ones: the weekday is computed only for a valid date. CheckPageRecord brings
 * parsed records into the same form with DrawFactsOfRecord, runs that check without the weekly and
 * tier rules, and has DrawRefusal put the fault into words.
 */
#include "update/DrawCheck.h"

#include <cstdio>

#include "base/NumberText.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"

namespace {

// `format` must use %lld, since both values are passed as long long; a format with one placeholder
// leaves `b` unused.
std::u16string Text(const char* format, long long a, long long b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return platform::FromUtf8(buffer);
}

std::u16string DateText(const CalendarDate& d) { return platform::FromUtf8(FormatIsoDate(d)); }

// 0 = Sunday ... 6 = Saturday (valid dates only).
int Weekday(const CalendarDate& d) {
    // Days from 1970-01-01 (a Thursday), after H. Hinnant's civil-date algorithm.
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    // Years are counted from March, so a leap day falls at the end of its year. The 399 makes the
    // division round down for negative years.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 counts as year 1969: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
    // 719468 = 0.
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    // Day 0 gives 4, Thursday. The remainder of a negative day count can be negative, so 7 is
    // added first: day -1 gives 3, Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

}  // namespace

std::optional<DrawFault> CheckDrawFacts(const DrawFacts& f, const DrawCheck& check) {
    if (check.round != 0 && f.round != check.round)
        return DrawFault{DrawField::Round, 0, Text("%lld: 요청한 %lld회가 아님", f.round, check.round)};
    if (f.round <= 0) return DrawFault{DrawField::Round, 0, Text("%lld: 회차 아님", f.round)};
    for (int i = 0; i < 6; ++i) {
        const int n = f.numbers[i];
        if (n < 1 || n > 45) return DrawFault{DrawField::Number, i, Text("%lld: 1~45 밖", n)};
        // Looked for before the order is tested, so 5, 9, 5 is reported as a duplicate at index 2,
        // not as a number out of order.
        for (int j = 0; j < i; ++j)
            if (f.numbers[j] == n) return DrawFault{DrawField::Number, i, Text("%lld: 중복", n)};
        if (i > 0 && f.numbers[i - 1] > n)
            return DrawFault{DrawField::Number, i, Text("%lld: 오름차순 아님", n)};
    }
    if (f.bonus < 1 || f.bonus > 45) return DrawFault{DrawField::Bonus, 0, Text("%lld: 1~45 밖", f.bonus)};
    for (int i = 0; i < 6; ++i)
        if (f.numbers[i] == f.bonus) return DrawFault{DrawField::Bonus, 0, Text("%lld: 당첨번호와 겹침", f.bonus)};
    const CalendarDate date{f.year, f.month, f.day};
    if (!date.IsValid()) return DrawFault{DrawField::Date, 0, u"날짜 아님"};
    if (check.weekly && Weekday(date) != 6) return DrawFault{DrawField::Date, 0, DateText(date) + u": 토요일 아님"};
    // Without a valid previous date, both comparisons are skipped and the date has to stand on its
    // own.
    if (check.previous && check.previous->IsValid()) {
        if (check.weekly && check.previous->AddDays(7) != date)
            return DrawFault{DrawField::Date, 0,
                             DateText(date) + u": 이전 회차(" + DateText(*check.previous) + u")의 7일 뒤 아님"};
        // The same day is refused too. In weekly mode the test above has already settled this.
        if (!(date > *check.previous))
            return DrawFault{DrawField::Date, 0,
                             DateText(date) + u": 이전 회차(" + DateText(*check.previous) + u")보다 늦지 않음"};
    }
    if (check.tiers)
        for (int t = 0; t < 5; ++t) {
            if (f.winners[t] < 0) return DrawFault{DrawField::Winners, t, Text("%lld: 음수", f.winners[t])};
            if (f.prize[t] < 0) return DrawFault{DrawField::Prize, t, Text("%lld: 음수", f.prize[t])};
        }
    return std::nullopt;
}

std::u16string DrawRefusal(const std::u16string& source, int round, DrawFieldNamer namer, const DrawFault& fault) {
    return source + u" 결과 " + DecimalText(round) + u"회: " + namer(fault.field, fault.index) + u" " + fault.problem;
}

bool DrawFactsOfRecord(const DrawRecord& record, DrawFacts* facts) {
    *facts = DrawFacts{};
    facts->round = record.round;
    for (int i = 0; i < 6; ++i) facts->numbers[i] = record.numbers.numbers[i];
    facts->bonus = record.numbers.bonus;
    std::u16string_view date(record.date, sizeof record.date / sizeof record.date[0]);
    // The field has a fixed size; if no terminator is found, substr keeps its full length.
    date = date.substr(0, date.find(u'\0'));
    CalendarDate d;
    // Round, numbers and bonus are already filled in here; only the date stays zero.
    if (!ParseLotteryDate(date, &d)) return false;
    facts->year = d.year;
    facts->month = d.month;
    facts->day = d.day;
    return true;
}

std::u16string HistoryFieldName(DrawField field, int index) {
    switch (field) {
        case DrawField::Answer: return u"페이지";
        case DrawField::Round: return u"회차";
        case DrawField::Date: return u"추첨일";
        // Indexes count from 0 and names from 1, so index 0 becomes "당첨번호1".
        case DrawField::Number: return u"당첨번호" + DecimalText(index + 1);
        case DrawField::Bonus: return u"보너스번호";
        case DrawField::Winners: return DecimalText(index + 1) + u"등 당첨자수";
        case DrawField::Prize: return DecimalText(index + 1) + u"등 당첨금액";
        case DrawField::Stores: return u"판매점";
    }
    return u"";
}

std::optional<std::u16string> CheckPageRecord(const DrawRecord& record, int round, const std::u16string& source,
                                              const DrawRecord* previous) {
    DrawFacts facts;
    DrawCheck check;
    check.round = round;
    if (previous) {
        DrawFacts before;
        // An unreadable date in the previous record leaves check.previous empty, so the new record
        // is not refused for it.
        if (DrawFactsOfRecord(*previous, &before)) check.previous = CalendarDate{before.year, before.month, before.day};
    }
    // A date text that is no date leaves the date zero, which the check refuses.
    DrawFactsOfRecord(record, &facts);
    const std::optional<DrawFault> fault = CheckDrawFacts(facts, check);
    if (!fault) return std::nullopt;
    // When any round was accepted, the message names the round the record itself gives.
    return DrawRefusal(source, round != 0 ? round : record.round, HistoryFieldName, *fault);
}
