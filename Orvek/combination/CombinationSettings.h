#pragma once
// The settings the combination screens keep: the ticks of the option list ("00".."08"
// below Options\Filter) and whether picking an option explains it ("NoPrtCNG" below
// Options). The screens, the settings sheet and orvek-cli share these.
#include <cstdint>
#include <string>
#include <string_view>

#include "combination/VerifyJob.h"

// The option list's ticks at screen start: a value that cannot be read is logged and
// counts as unticked; only the value 1 ticks a row.
FilterSwitches ReadFilterTicks();
// Writes the nine ticks in order (1 ticked, 0 not). The first failed write is logged and
// ends the writing; false then. The job gets its switches from the caller, never from
// here, so a failed write only means the ticks do not last.
bool StoreFilterTicks(const FilterSwitches& ticks);

// A list of filters as orvek-cli takes it: "all", "none" or filter numbers 0-8 joined by
// commas. False for anything else.
bool ParseFilterList(const std::string& text, FilterSwitches* ticks);

// "NoPrtCNG": 0 (also when unreadable, logged) shows the option guide on a tap.
DWORD ReadNoPrtCng();
// Whether a tap on the option list opens the guide.
inline bool OptionGuideEnabled() { return ReadNoPrtCng() == 0; }
// Writes "NoPrtCNG"; false on a failure, which the guide logs (`logFailure`) and the
// settings page only reports.
bool WriteNoPrtCng(DWORD value, bool logFailure = true);

// Numbers the automatic pick never draws: REG_SZ "ExcludeNumbers" below Options, "%02d"
// numbers joined by commas, empty for none. At most kMaxExcludedNumbers, so six are left.
constexpr int kMaxExcludedNumbers = 39;
// The list as stored or typed ("03,17" or "3,17"): numbers 1-45, each once, at most 39.
// False for anything else; *mask gets bit v for number v.
bool ParseExcludeList(std::u16string_view text, std::uint64_t* mask);
std::u16string FormatExcludeList(std::uint64_t mask);
// A value that is missing or not a list reads as none.
std::uint64_t ReadExcludeNumbers();
bool StoreExcludeNumbers(std::uint64_t mask);
