#pragma once
// Registering a bought ticket from its QR code. The code holds a web address whose query
// value after "v=" is the round (4 digits), then per game (1 to 5) a letter telling how its
// numbers were chosen and 12 digits (six two-digit numbers), then the ticket's serial (the
// remaining digits). The address is only read, never opened.
//
//     TicketCode code;   ReadTicket(fileOrText, &code, &error);   // a picture or the text
//     TicketPlan plan;   PlanTicket(code, &plan, &error);         // day, sets and states
//     SaveTicket(plan, &error);                                   // one write of that day
//
// The manager's "티켓등록" and orvek-cli "ticket" run these three steps; a failing step
// leaves every file as it was and says why.
#include <string>
#include <string_view>
#include <vector>

#include "store/CalendarDate.h"
#include "store/UserRecords.h"

struct TicketGame {
    char letter = 0;                // 'q' automatic, 'm' manual, 's' semi-automatic, or as given
    std::uint16_t numbers[6] = {};  // ascending
};

struct TicketCode {
    int round = 0;
    std::vector<TicketGame> games;  // 1 to 5
    std::string serial;             // at least one digit
};

// The address (or the bare "v=" value) as a scanner shows it. On failure *error names what
// is wrong and *code is left empty.
bool ParseTicketAddress(std::string_view text, TicketCode* code, std::u16string* error);
// The QR code of a picture file, then its address.
bool ReadTicketPicture(const std::string& nativePath, TicketCode* code, std::u16string* error);
// A path to an existing file is read as a picture, anything else as the address.
bool ReadTicket(const std::string& fileOrText, TicketCode* code, std::u16string* error);

// "자동", "수동", "반자동" for q, m, s; the letter itself otherwise.
std::u16string TicketGameKind(char letter);

// What registering the ticket saves: one set per game under the draw date of its round.
struct TicketPlan {
    int round = 0;
    CalendarDate day;                       // the draw date of the round
    bool drawn = false;                     // the round is in the history: ranked at once
    std::vector<char> letters;              // per game
    std::vector<UserNumberRecord> records;  // per game, as they will be saved
    std::string serial;                     // the ticket's serial, kept when it is saved
    bool duplicate = false;                 // a ticket of this serial is registered already
};

// Registered tickets are known by their serial: a second ticket with the same games but
// another serial is another ticket. The serials live in one register of the install
// ("Data\System\tickets.lst", one "serial<TAB>round<TAB>draw date" line each).
bool IsTicketRegistered(const std::string& serial, bool* registered, std::u16string* error);

// The draw date of a round: from the history, or for a round past the newest known one the
// newest draw date plus 7 days per round.
bool TicketDrawDate(int round, CalendarDate* day, bool* drawn, std::u16string* error);
bool PlanTicket(const TicketCode& code, TicketPlan* plan, std::u16string* error);
// Appends the plan's sets to its day in one write, keeps its serial in the register and
// recounts the day. Refuses a ticket whose serial is registered ("이미 등록된 티켓입니다.").
bool SaveTicket(const TicketPlan& plan, std::u16string* error);
