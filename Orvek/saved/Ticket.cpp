/*
 * Turns the address in a lottery ticket's QR code into saved sets under the day of its draw. A
 * picture or a typed text ends in the same parser, which yields the round, the games and the
 * serial. Planning finds the draw day, builds one record per game, ranks them if the round is
 * already drawn and flags a serial found in the register. Saving plans again inside one
 * SavedSetsChange and puts the day and the register into it together. The register is a text file
 * with one ticket per line: serial, round and day, separated by tabs.
 */
#include "saved/Ticket.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/QrImage.h"
#include "saved/MonthCalendar.h"
#include "saved/SavedDay.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"
#include "store/SavedSetsChange.h"
#include "store/SetRanking.h"

namespace {

std::string TicketRegisterPath() {
    return platform::ToNativePath(FixedText(g_appGlobals.installPath) + u"Data\\System\\tickets.lst");
}

// The register's lines; a missing register holds none.
bool ReadTicketRegister(std::vector<std::string>* lines) {
    lines->clear();
    std::error_code ec;
    const std::string path = TicketRegisterPath();
    // Only a clean "does not exist" counts as an empty register; when the lookup itself fails, ec
    // is set and the result is false.
    if (!std::filesystem::exists(path, ec)) return !ec;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A partly read register must not pass as complete: a known serial could be missed, and
    // SaveTicket would write the file back without the lost lines.
    if (failed) return false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break is still taken, and empty lines are dropped.
        if (end == std::string::npos) end = text.size();
        if (end > start) lines->push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// The register with the plan's ticket added.
bool TicketRegisterText(const TicketPlan& plan, std::string* text) {
    // Builds the whole new content of the register, old lines first, so a failed read has to stop
    // here.
    std::vector<std::string> lines;
    if (!ReadTicketRegister(&lines)) return false;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", plan.day.year, plan.day.month, plan.day.day);
    lines.push_back(plan.serial + "\t" + std::to_string(plan.round) + "\t" + date);
    text->clear();
    for (const std::string& line : lines) *text += line + "\n";
    return true;
}

std::u16string Format(const char* format, int a, int b = 0) { return FormatText(format, a, b); }

// Plain range checks instead of the <cctype> functions, so the locale plays no part and bytes
// above 127 are simply not digits or letters.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The query value after "v=" (up to the next parameter or fragment); the whole text when
// it is a bare value.
bool TicketValue(std::string_view text, std::string_view* value) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::size_t at = std::string_view::npos;
    if (text.starts_with("v=")) {
        at = 2;
    } else {
        const std::size_t q = text.find('?');
        if (q == std::string_view::npos) return false;
        // p stands on the '?' or an '&', so the name starts at p + 1 and the value at p + 3. In
        // "x?a=1&v=0900" the '&' is at 5 and the value begins at 8. A name that merely ends in v,
        // as in "av=", does not match.
        for (std::size_t p = q; p != std::string_view::npos; p = text.find('&', p + 1)) {
            if (text.substr(p + 1).starts_with("v=")) {
                at = p + 3;
                break;
            }
        }
    }
    if (at == std::string_view::npos) return false;
    std::string_view v = text.substr(at);
    // find gives npos, the largest value, for a missing mark, so min picks the nearer of the two
    // and keeps the whole rest when there is neither.
    v = v.substr(0, std::min(v.find('&'), v.find('#')));
    *value = v;
    return true;
}

// True for an empty string too, so callers check the length or emptiness themselves.
bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

}  // namespace

// The value is four digits of round, one to five games of a letter and twelve digits, then a
// serial of digits. "0900m010203040506123" gives round 900, one game of kind m with 1 to 6, and
// serial "123". *code is emptied first and filled only when every check has passed.
bool ParseTicketAddress(std::string_view text, TicketCode* code, std::u16string* error) {
    *code = TicketCode{};
    std::string_view v;
    if (!TicketValue(text, &v)) {
        *error = u"이 복권의 티켓 QR 코드가 아닙니다. (주소에 \"v=\" 값이 없습니다)";
        return false;
    }
    const std::u16string kLength = u"티켓 주소의 길이가 맞지 않습니다.";
    const std::u16string kDigits = u"티켓 주소의 숫자 자리에 다른 글자가 있습니다.";
    if (v.size() < 4) {
        *error = kLength;
        return false;
    }
    if (!AllDigits(v.substr(0, 4))) {
        *error = kDigits;
        return false;
    }
    TicketCode parsed;
    // Exactly four digits are certain here, so stoi can neither throw nor overflow.
    parsed.round = std::stoi(std::string(v.substr(0, 4)));
    std::size_t pos = 4;
    while (pos < v.size() && IsLetter(v[pos])) {
        // A game takes 13 characters, so a sixth game or a shorter remainder is a length error. A
        // game that exactly ends the value passes here and is caught below by its empty serial.
        if (parsed.games.size() == 5 || v.size() - pos < 13) {
            *error = kLength;
            return false;
        }
        const std::string_view digits = v.substr(pos + 1, 12);
        if (!AllDigits(digits)) {
            *error = kDigits;
            return false;
        }
        TicketGame game;
        game.letter = v[pos];
        for (int i = 0; i < 6; ++i) {
            std::uint64_t n = 0;
            ParseDigitField(digits.substr(2 * i, 2), 2, 2, &n);  // all digits, checked above
            game.numbers[i] = static_cast<std::uint16_t>(n);
        }
        parsed.games.push_back(game);
        pos += 13;
    }
    // The loop stopped at the first character that is not a letter, so everything from there on
    // has to be the serial.
    const std::string_view serial = v.substr(pos);
    if (parsed.games.empty() || serial.empty()) {
        *error = serial.empty() || AllDigits(serial) ? kLength : kDigits;
        return false;
    }
    if (!AllDigits(serial)) {
        *error = kDigits;
        return false;
    }
    // Kept as text, because leading zeros are part of the serial and the register compares it
    // character by character.
    parsed.serial = std::string(serial);
    if (parsed.round == 0) {
        *error = u"티켓의 회차가 0입니다.";
        return false;
    }
    for (std::size_t g = 0; g < parsed.games.size(); ++g) {
        TicketGame& game = parsed.games[g];
        for (int i = 0; i < 6; ++i) {
            const int n = game.numbers[i];
            if (n < 1 || n > 45) {
                *error = Format("%d번째 게임의 번호 %02d은(는) 1부터 45 사이가 아닙니다.", static_cast<int>(g) + 1, n);
                return false;
            }
            // Compares with the earlier numbers of the same game only; two games may hold the same
            // numbers.
            for (int j = 0; j < i; ++j) {
                if (game.numbers[j] == n) {
                    *error = Format("%d번째 게임에 번호 %02d이(가) 두 번 있습니다.", static_cast<int>(g) + 1, n);
                    return false;
                }
            }
        }
        // Sorted after the checks, so 45 03 12 is stored as 03 12 45 whatever the order in the
        // address.
        std::sort(std::begin(game.numbers), std::end(game.numbers));
    }
    *code = std::move(parsed);
    return true;
}

// Clears *code itself, since a picture that yields no text returns before ParseTicketAddress could
// do so.
bool ReadTicketPicture(const std::string& nativePath, TicketCode* code, std::u16string* error) {
    *code = TicketCode{};
    std::string text;
    switch (platform::ReadQrCodeFile(nativePath, &text)) {
    case platform::QrReadResult::Ok: break;
    case platform::QrReadResult::NoFile: *error = u"그림 파일을 읽을 수 없습니다."; return false;
    case platform::QrReadResult::TooLarge: *error = u"그림 파일이 너무 큽니다. (30MB, 4000만 화소까지)"; return false;
    case platform::QrReadResult::NotPicture: *error = u"그림 파일이 아닙니다. (PNG, JPEG)"; return false;
    case platform::QrReadResult::NoCode: *error = u"그림에서 QR 코드를 찾을 수 없습니다."; return false;
    case platform::QrReadResult::NoDecoder: *error = u"QR 코드 판독 모듈을 불러올 수 없습니다."; return false;
    }
    return ParseTicketAddress(text, code, error);
}

// An existing file wins over reading the argument as an address. The error_code form of
// is_regular_file matters, because an address may be no valid path and must not throw.
bool ReadTicket(const std::string& fileOrText, TicketCode* code, std::u16string* error) {
    std::error_code ec;
    if (!fileOrText.empty() && std::filesystem::is_regular_file(fileOrText, ec))
        return ReadTicketPicture(fileOrText, code, error);
    // Text that names no ticket address but ends like a picture file is a picture that is
    // not there, not a damaged address.
    if (fileOrText.find("v=") == std::string::npos) {
        std::string lower = fileOrText;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            const std::size_t n = std::strlen(ext);
            // Something must precede the extension, so a bare ".png" goes on to the parser. The
            // lowercase copy lets "A.JPG" match as well.
            if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0) {
                *error = u"사진 파일을 찾을 수 없습니다: " + platform::FromUtf8(fileOrText);
                return false;
            }
        }
    }
    return ParseTicketAddress(fileOrText, code, error);
}

std::u16string TicketGameKind(char letter) {
    switch (letter) {
    case 'q': return u"자동";
    case 'm': return u"수동";
    case 's': return u"반자동";
    default: return std::u16string(1, static_cast<char16_t>(letter));
    }
}

// The number of history entries serves as the newest drawn round. A drawn round takes the date
// from its own record; a later one counts on from the newest record, seven days per round. With
// round 1100 newest, round 1102 falls 14 days after it.
bool TicketDrawDate(int round, CalendarDate* day, bool* drawn, std::u16string* error) {
    std::vector<StatisticsInfo> history;
    const int newest = LoadStatisticsInfo(&history) ? static_cast<int>(history.size()) : 0;
    if (newest <= 0) {
        *error = u"추첨 이력이 없어 추첨일을 정할 수 없습니다.";
        return false;
    }
    *drawn = round <= newest;
    DrawRecord draw;
    if (!ReadDrawRecord(std::min(round, newest), &draw)) {
        *error = Format("%d회차의 추첨 정보를 읽을 수 없습니다.", std::min(round, newest));
        return false;
    }
    CalendarDate date;
    if (!ParseLotteryDate(FixedText(draw.date), &date) || !date.IsValid()) {
        *error = Format("%d회차의 추첨일을 해석할 수 없습니다.", std::min(round, newest));
        return false;
    }
    *day = *drawn ? date : date.AddDays(7 * (round - newest));
    // A round decades ahead is no bought ticket, and its day no calendar could show.
    if (!IsInCalendarRange(*day)) {
        *error = Format("%d회차의 추첨일이 달력의 범위(1950년~2050년)를 벗어납니다.", round);
        return false;
    }
    return true;
}

// False means the register could not be read, not that the ticket is new, so the return value has
// to be checked before *registered.
bool IsTicketRegistered(const std::string& serial, bool* registered, std::u16string* error) {
    *registered = false;
    std::vector<std::string> lines;
    if (!ReadTicketRegister(&lines)) {
        *error = u"등록된 티켓의 목록을 읽을 수 없습니다.";
        return false;
    }
    // The serial is the text before the first tab; a line without a tab is compared whole.
    for (const std::string& line : lines)
        if (line.substr(0, line.find('\t')) == serial) *registered = true;
    return true;
}

// Works in a local plan and hands it over only at the end, so a failure leaves *plan empty. A
// duplicate is no failure here: the plan is complete with its flag set, and the caller decides.
bool PlanTicket(const TicketCode& code, TicketPlan* plan, std::u16string* error) {
    *plan = TicketPlan{};
    TicketPlan p;
    p.round = code.round;
    if (!TicketDrawDate(code.round, &p.day, &p.drawn, error)) return false;
    DayFileStore store;
    for (const TicketGame& game : code.games) {
        const NumberArray numbers(std::begin(game.numbers), std::end(game.numbers));
        // Entered for the draw as bought, whatever the registration rule says of the day.
        store.FillCurrentRecord(numbers, NumberArray{}, 0, 1, 0, 0, 0, nullptr, p.day.year, p.day.month, p.day.day);
        // The store has one current record that is refilled for each game, so it is copied out at
        // once. Records and letters grow in step, and SaveTicket relies on the same index fitting
        // both.
        p.records.push_back(store.CurrentRecord());
        p.letters.push_back(game.letter);
    }
    if (p.drawn) {
        // Ranked as the winning check ranks an entered set.
        for (std::size_t i = 0; i < p.records.size(); ++i) {
            int rank = 0;
            std::u16string amount;
            // One game that cannot be ranked fails the whole plan, so a drawn ticket is never
            // planned with only some of its games ranked.
            if (!RankFromMatches(p.records, static_cast<int>(i), p.round, &rank, &amount)) {
                *error = Format("%d회차의 추첨 정보를 읽을 수 없습니다.", p.round);
                return false;
            }
            UserNumberRecord& r = p.records[i];
            store.FillCurrentRecord(r.numbers, r.verify, 0, 1, 1, p.round, rank, amount.c_str(), r.year, r.month,
                                    r.day);
            // Replaced only after the fill has read the numbers and dates from r.
            r = store.CurrentRecord();
        }
    }
    p.serial = code.serial;
    if (!IsTicketRegistered(p.serial, &p.duplicate, error)) return false;
    *plan = std::move(p);
    return true;
}

// Takes only the round, serial, letters and numbers from the given plan. Day, drawn state and
// ranks are worked out anew, so a draw that came in since the plan was shown is taken into
// account.
bool SaveTicket(const TicketPlan& plan, std::u16string* error) {
    // Planned again on the day as it is now, so a second save of the same ticket is seen.
    TicketCode code;
    code.round = plan.round;
    code.serial = plan.serial;
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        TicketGame game;
        game.letter = plan.letters[i];
        std::copy(std::begin(plan.records[i].numbers), std::end(plan.records[i].numbers), game.numbers);
        code.games.push_back(game);
    }
    // Under the install lock from the plan to the write: no other save slips in between.
    SavedSetsChange change;
    // Tested before planning, because without the lock the duplicate check below could be outdated
    // by the time of the write.
    if (change.End() == SavedChangeEnd::Busy) {
        *error = kMessageBusy;
        return false;
    }
    TicketPlan now;
    if (!PlanTicket(code, &now, error)) return false;
    if (now.duplicate) {
        *error = u"이미 등록된 티켓입니다.";
        return false;
    }
    std::vector<UserNumberRecord> records;
    if (!change.ReadDay(now.day, &records)) {
        *error = u"저장된 번호를 읽을 수 없습니다.";
        return false;
    }
    // PutDay takes the day's full content, so the ticket's sets are added behind those already
    // there.
    records.insert(records.end(), now.records.begin(), now.records.end());
    // The ticket's serial goes into the register in the same change as its sets.
    std::string registerText;
    if (!TicketRegisterText(now, &registerText)) {
        *error = u"티켓의 일련번호를 기록하지 못했습니다.";
        return false;
    }
    // The order matters: Commit runs only after both the day and the register have been accepted.
    // If any of the three fails, End() tells a full day from the other causes.
    if (!change.PutDay(now.day, records) ||
        !change.PutFile(platform::FromNativePath(TicketRegisterPath()), registerText) ||
        change.Commit() != SavedChangeEnd::Done) {
        *error =
            change.End() == SavedChangeEnd::DayFull ? DayFullMessage(now.day) : u"티켓의 번호를 저장하지 못했습니다.";
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"티켓 등록이 정상적으로 종료되었습니다.[%d회차]\n", now.round);
    return true;
}
