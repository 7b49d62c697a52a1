#pragma once
// The rules every draw record from any source must pass before it is stored or served:
// six distinct numbers 1-45 in ascending order, a bonus 1-45 that is not one of them, the
// round that was asked for, a real date after the previous round's (for the results
// services: a Saturday exactly 7 days after it), and tiers without negative figures.
// A refusal names the source, the round and the field in the source's own words, for
// example "운영사 결과 1239회: bnsWnNo 없음".
#include <optional>
#include <string>

#include "store/CalendarDate.h"
#include "store/DrawCsv.h"
#include "store/DrawRecords.h"

// The fields of a draw, for naming them the way a source does.
enum class DrawField { Answer, Round, Date, Number, Bonus, Winners, Prize, Stores };

// A source's names of the fields (index: the number 0-5 or the tier 0-4).
using DrawFieldNamer = std::u16string (*)(DrawField field, int index);

struct DrawFault {
    DrawField field = DrawField::Answer;
    int index = 0;
    std::u16string problem;  // "없음", "46: 1~45 밖", ...
};

struct DrawCheck {
    int round = 0;                          // the round asked for; 0 = any
    std::optional<CalendarDate> previous;   // the previous round's date, when known
    bool weekly = false;                    // a Saturday, 7 days after the previous round
    bool tiers = false;                     // check the five tiers too
};

// The one check of a draw record; nullopt when it passes.
std::optional<DrawFault> CheckDrawFacts(const DrawFacts& facts, const DrawCheck& check);

// "<source> 결과 <round>회: <field> <problem>"
std::u16string DrawRefusal(const std::u16string& source, int round, DrawFieldNamer namer, const DrawFault& fault);

// The facts a history record holds (round, date, numbers, bonus; tiers are texts there and
// stay zero). False when the date text is no date at all.
bool DrawFactsOfRecord(const DrawRecord& record, DrawFacts* facts);

// The names our pages and history files give the fields.
std::u16string HistoryFieldName(DrawField field, int index);

// The check of a record parsed from a result page (round asked for, numbers, bonus, a real
// date after `previous` when given): nullopt when it passes, else the refusal naming the
// source of the page.
std::optional<std::u16string> CheckPageRecord(const DrawRecord& record, int round, const std::u16string& source,
                                              const DrawRecord* previous);
