#pragma once
// The part of "verify" and "generate" after the arguments are read: both run the job over the
// installed history with the filters switched on in the settings, and fail the same ways.
#include <string_view>

#include "combination/VerifyJob.h"

// Loads the history and the filter switches into a job whose set and mode are already
// given, and runs it. Returns 0 when the job is done (the caller prints the report), 2 when
// it ran out of time and 1 when it could not run or did not complete, each with its message
// on stderr. `command` names the command in the messages ("verify"), `work` what did not
// complete ("verification"). With `switches` the job applies those filters instead of the
// ones in the settings.
int RunVerifyJobFromCli(VerifyJob& job, std::string_view command, std::string_view work,
                        const FilterSwitches* switches = nullptr);
