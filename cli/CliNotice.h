#pragma once
// orvek-cli update --notify: one notice per new round with what the saved sets won.
#include <vector>

#include "store/UserRecords.h"

// For every round first..last: the draw and what the sets the winning check compared with
// it came to, as a desktop notification; without a notification service the same line on
// standard output. A tap on a notice (waited for ORVEK_NOTICE_WAIT seconds, default none)
// opens the program on the winning-check result of those rounds.
void SendDrawNotices(int first, int last, const std::vector<UserNumberRecord>& checked);
