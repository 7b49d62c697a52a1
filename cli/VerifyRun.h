#pragma once
// The part of "verify", "generate", "combine" and "update --lucky" after the arguments are
// read: the verification procedure (combination/Verification.h) runs the job over the
// installed history; these commands fail the same ways.
#include <string_view>

#include "combination/Verification.h"

// Runs the verification procedure on this thread's terms (a worker, the time limit).
VerifyOutcome RunVerificationFromCli(const VerifyRequest& request);

// Returns 0 when the job is done (the caller prints the report), 2 when it ran out of time
// and 1 when it could not run or did not complete, each with its message on stderr.
// `command` names the command in the messages ("verify"), `work` what did not complete
// ("verification").
int ReportVerifyOutcome(const VerifyOutcome& outcome, std::string_view command, std::string_view work);
