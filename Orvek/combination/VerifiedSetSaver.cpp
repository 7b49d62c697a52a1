/*
 * Hands one set, or several at once, to a DayFileStore and remembers success in saved_, so Save
 * can be repeated after a failure but writes nothing more once it has succeeded.
 */
#include "combination/VerifiedSetSaver.h"

VerifiedSetSaver::VerifiedSetSaver(const NumberArray* set, const NumberArray* results, const CalendarDate& day)
    : day_(day) {
    store_.SetNumberSource(set);
    store_.SetVerifySource(results);
}

VerifiedSetSaver::VerifiedSetSaver(const std::vector<NumberArray>* sets, const std::vector<NumberArray>* results,
                                   const CalendarDate& day)
    : day_(day), sets_(sets), setResults_(results) {}

bool VerifiedSetSaver::Save() {
    if (saved_) return true;
    // One change: the set appended and the day recounted together, or nothing.
    saved_ = sets_ ? store_.AppendDayRecords(day_, *sets_, *setResults_) : store_.AppendDayRecord(day_);
    return saved_;
}
