#pragma once
// The home screen's answer to a damaged draw history: says what is wrong and offers to put
// the shipped history back (the saved sets stay), so the next update brings the rest.

// Checks the history; when it is damaged asks the question and, confirmed, repairs it and
// says how far. True when the history is sound afterwards.
bool OfferHistoryRepair();
