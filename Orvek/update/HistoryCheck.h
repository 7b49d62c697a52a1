#pragma once
// Whether the draw history can be trusted, and its repair from the install's shipped copy.
//
// The three history files and "CurRound" must agree before anything reads statistics from
// them or an update appends to them: every file holds whole records, "stcs.lif" and
// "info.lif" the same number of rounds, "infod.lif" that number less 261, "CurRound" that
// number, and the last record of "info.lif" is that round with the numbers of the last
// record of "stcs.lif". A torn file, an emptied or wrong "CurRound" or a file cut short
// would otherwise show a blank home screen, feed the filters fewer rounds than they
// believe, or let an update append behind garbage.
#include <string>

struct HistoryHealth {
    bool ok = true;
    int rounds = 0;          // rounds of "info.lif" (whole records)
    int curRound = 0;        // "CurRound" as stored (0 when it cannot be read)
    bool filesOk = true;     // the three files agree among themselves; only the settings are off
    std::u16string problem;  // the first mismatch found, for the message
};

// Reads the three files' lengths, their last records and "CurRound"; changes nothing and
// logs nothing (callers say what they do with the result).
HistoryHealth CheckHistory();

// "당첨정보 파일이 손상되었습니다." with the mismatch on the next line.
std::u16string HistoryDamageText(const HistoryHealth& health);
// The repair RepairHistory would do, as the question that offers it.
std::u16string HistoryRepairQuestion(const HistoryHealth& health);

// The folder of the history as the install delivered it: the package's read-only copy
// when the program runs from a package, otherwise "Data\Shipped" of the install folder,
// which the build fills beside "Data\System" and nothing else writes.
std::string ShippedHistoryFolder();

// Makes the history sound again, losing as little as possible: when the three files agree
// among themselves only "CurRound", "CurLottoNumber" and "CurLotteryDate" are written
// from their newest record; otherwise the shipped history is put back (each file replaced
// durably) and the settings point at its newest round. The saved sets are not touched,
// and the next update brings the rounds after it. A kill part-way leaves a history that
// CheckHistory again finds damaged, so the repair can simply be run again. *round gets
// the newest round afterwards; false with *error (the message to show) when the shipped
// copy is missing or itself damaged, or a file or setting cannot be written.
bool RepairHistory(std::u16string* error, int* round = nullptr);
// The text that reports a repair that worked.
std::u16string HistoryRepairedText(int round);
