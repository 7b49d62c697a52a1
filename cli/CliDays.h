#pragma once
// What the saved-numbers commands read the same way: months, days, ranges and indexes,
// and the day list's change shared by state and delete.
#include <string>
#include <vector>

#include "Cli.h"
#include "store/CalendarDate.h"

// "YYYY-MM" -> the first of that month.
bool ParseMonth(const std::string& text, CalendarDate* first);

// Indexes from 0 as decimal texts; false on anything else.
bool ParseIndexes(const std::vector<std::string>& texts, std::vector<int>* out);

// FROM and TO, two days.
bool ParseDayRange(const CliCall& call, CalendarDate* from, CalendarDate* to);

// Shared by state and delete: the day as listed now, the indexes, the change.
int RunDayEdit(const CliCall& call, bool deleting, int awaiting);
