// orvek-cli history [FROM [TO]]: the rounds of the draw history, one line each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Cli.h"
#include "KRCBL.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "store/DrawFiles.h"

namespace {

bool ParseRoundArg(const std::string& text, int* round) { return ParseDecimalInt(text, 1, 1000000, round); }

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// A tab and "%02d" of n.
void AppendTab2(std::u16string* line, unsigned n) {
    char16_t digits[10];
    const std::size_t len = PutTwoDigits(n, digits);
    *line += u'\t';
    line->append(digits, len);
}

int RunHistory(const CliCall& call) {
    std::u16string infoPath;
    GetDataFilePath(DataPathInfo, &infoPath);
    const int held = KB_GetFileSize(infoPath.c_str()) / static_cast<int>(kDrawRecordSize);
    // An empty history still reads round 1, which fails and says so (and is logged).
    int from = 1, to = std::max(1, held);
    auto read = [&call](const char* name, int* round) {
        if (!call.Has(name) || ParseRoundArg(call.Get(name), round)) return true;
        CliErr("orvek-cli history: '" + call.Get(name) + "' is not a round number");
        return false;
    };
    if (!read("FROM", &from) || !read("TO", &to)) return 1;
    if (call.Has("FROM") && !call.Has("TO")) to = std::max(from, held);
    if (to < from) {
        CliErr(std::string_view("orvek-cli history: TO is before FROM"));
        return 1;
    }
    // One open and one pass over the file; each row is printed as it is read.
    std::u16string line;
    auto print = [&line](const DrawRecord& r) {
        line.assign(Ascii(std::to_string(r.round).c_str()));
        line += u'\t';
        line += FixedText(r.date);
        for (std::uint16_t n : r.numbers.numbers) AppendTab2(&line, n);
        AppendTab2(&line, r.numbers.bonus);
        for (const PrizeTier& t : r.tiers) {
            line += u'\t';
            line += FixedText(t.rank);
            line += u' ';
            line += FixedText(t.winners);
            line += u' ';
            line += FixedText(t.amount);
        }
        CliOut(line);
    };
    int failed = 0;
    if (!ReadDrawRecords(from, to, print, &failed)) {
        CliErr("orvek-cli history: round " + std::to_string(failed) +
               " cannot be read (the history holds rounds 1 to " + std::to_string(held) + ")");
        return 1;
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunHistory, "history", "rounds of the draw history (tab-separated)",
                  {{CliArg::Optional("FROM"), CliArg::Optional("TO")}});
