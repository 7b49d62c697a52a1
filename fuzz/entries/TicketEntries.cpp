// Ticket addresses (what a QR code holds) and CSV files of saved sets, both from outside.
#include <algorithm>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "saved/SavedCsv.h"
#include "saved/Ticket.h"

// Feeds arbitrary bytes to the ticket address parser and the saved-set CSV parser and checks their
// answers. Both are held to one contract: a refusal must leave the output empty and give a reason,
// while accepted data must pass the further checks here. Refused input is a normal outcome, so it
// also returns 0.
int FuzzTicketAddress(const std::uint8_t* data, std::size_t size) {
    TicketCode code;
    std::u16string error;
    if (!ParseTicketAddress(FuzzBytes(data, size), &code, &error)) {
        if (!code.games.empty() || error.empty()) FuzzViolation("a refused ticket left games behind or gave no reason");
        return 0;
    }
    if (code.round < 1 || code.round > 9999 || code.games.empty() || code.games.size() > 5 || code.serial.empty())
        FuzzViolation("an accepted ticket has no round, no game or no serial");
    for (const TicketGame& g : code.games) {
        for (int i = 0; i < 6; ++i) {
            if (g.numbers[i] < 1 || g.numbers[i] > 45) FuzzViolation("an accepted game has a number outside 1-45");
            // Strictly rising order proves the numbers distinct by comparing neighbours alone: 3,
            // 3 is reported at i = 1, and so is an unsorted 7, 5.
            if (i > 0 && g.numbers[i] <= g.numbers[i - 1])
                FuzzViolation("an accepted game is not six distinct numbers");
        }
    }
    return 0;
}

int FuzzSavedCsv(const std::uint8_t* data, std::size_t size) {
    std::vector<SavedCsvRow> rows;
    std::u16string error;
    if (!ParseSavedCsv(FuzzBytes(data, size), &rows, &error)) {
        if (!rows.empty() || error.empty()) FuzzViolation("a refused CSV left rows behind or gave no reason");
        return 0;
    }
    // What was accepted is written out and read back to the same records.
    std::string again = std::string(kSavedCsvHeader) + "\n";
    for (const SavedCsvRow& row : rows) again += SavedCsvLine(row.day, row.record) + "\n";
    std::vector<SavedCsvRow> back;
    // Equal sizes matter to the loop below, which indexes back by the positions of rows.
    if (!ParseSavedCsv(again, &back, &error) || back.size() != rows.size())
        FuzzViolation("an accepted CSV does not read back after export");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::uint8_t a[kUserNumberRecordSize], b[kUserNumberRecordSize];
        SerializeUserNumberRecord(rows[i].record, a);
        SerializeUserNumberRecord(back[i].record, b);
        // The day is not part of the serialized record, so it is compared separately.
        if (rows[i].day != back[i].day || std::memcmp(a, b, sizeof a) != 0)
            FuzzViolation("a set changed on its way out and back in");
    }
    return 0;
}
