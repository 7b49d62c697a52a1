#pragma once
// Running the winning check from the command line (update, wincheck).
class WinningCheckJob;

// Runs the job on this thread and prints one line per checked set,
// "YYYY-MM-DD<TAB>NN NN NN NN NN NN<TAB>STATE<TAB>AMOUNT" (registration date), or the
// screen's error message when it failed. True when it completed.
bool RunWinningCheckFromCli(WinningCheckJob& job);
