// orvek-cli history [FROM [TO]]: the rounds of the draw history, one line each.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Cli.h"
#include "KRCBL.h"
#include "store/DrawFiles.h"

namespace {

bool ParseRoundArg(const std::string& text, int* round) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 1 || v > 1000000) return false;
    *round = static_cast<int>(v);
    return true;
}

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::u16string Number2(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return Ascii(buf);
}

int RunHistory(const CliArgs& args) {
    if (args.size() > 2) {
        CliErr(std::string_view("usage: orvek-cli history [FROM [TO]]"));
        return 1;
    }
    std::u16string infoPath;
    GetDataFilePath(DataPathInfo, &infoPath);
    const int held = KB_GetFileSize(infoPath.c_str()) / static_cast<int>(kDrawRecordSize);
    // An empty history still reads round 1, which fails and says so (and is logged).
    int from = 1, to = std::max(1, held);
    if (!args.empty() && !ParseRoundArg(args[0], &from)) {
        CliErr("orvek-cli history: '" + args[0] + "' is not a round number");
        return 1;
    }
    if (args.size() == 2 && !ParseRoundArg(args[1], &to)) {
        CliErr("orvek-cli history: '" + args[1] + "' is not a round number");
        return 1;
    }
    if (args.size() == 1) to = std::max(from, held);
    if (to < from) {
        CliErr(std::string_view("orvek-cli history: TO is before FROM"));
        return 1;
    }
    for (int round = from; round <= to; ++round) {
        DrawRecord r;
        if (!ReadDrawRecord(round, &r)) {
            CliErr("orvek-cli history: round " + std::to_string(round) +
                   " cannot be read (the history holds rounds 1 to " + std::to_string(held) + ")");
            return 1;
        }
        std::u16string line = Ascii(std::to_string(r.round).c_str()) + u"\t" + FixedText(r.date);
        for (std::uint16_t n : r.numbers.numbers) line += u"\t" + Number2(n);
        line += u"\t" + Number2(r.numbers.bonus);
        for (const PrizeTier& t : r.tiers)
            line += u"\t" + FixedText(t.rank) + u" " + FixedText(t.winners) + u" " + FixedText(t.amount);
        CliOut(line);
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("history", "history [FROM [TO]]   rounds of the draw history (tab-separated)",
                  RunHistory);
