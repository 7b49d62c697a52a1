// orvek-cli options: the settings the settings sheet and the verify-filter range screen
// show, and changes to them made the way those screens make them.
//   options                         NoPrtCNG, LogLvl and the nine ranges as the screens open them
//   options range I MIN [MAX]       the range screen: filter I, the values typed, "설정저장"
//   options range I reset           the range screen: filter I, "초기값", "설정저장"
//   options log LEVEL               the log page: item LEVEL (0-3) chosen
//   options guide on|off            the verify-option page's check box
// Changes print the screen's message; exit 1 when it is "설정에 실패했습니다.".
#include <string>

#include "Cli.h"
#include "app/OptionSettings.h"
#include "base/Settings.h"
#include "base/TextKit.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterRangeTable.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* kUsage =
    "options [range I MIN [MAX] | range I reset | log LEVEL | guide on|off]   show or change the settings screens' "
    "values";

int Usage(const std::string& why) {
    CliErr("orvek-cli options: " + why);
    CliErr(std::string("usage: orvek-cli ") + kUsage);
    return 1;
}

int Report(bool ok) {
    if (ok) {
        CliOut(std::u16string_view(kMessageSaved));
        return 0;
    }
    CliOut(std::u16string_view(kMessageSettingFailed));
    return 1;
}

std::u16string Text(const std::string& s) { return platform::FromUtf8(s); }

int ShowOptions() {
    // The verify-option page ticks its box ("show the explanations") for 0.
    CliOut(std::u16string(setting::kNoPrtCng.name) + (ReadNoPrtCng() == 0 ? u"\t0" : u"\t1"));
    const int level = ReadShownLogLevel();
    CliOut(std::u16string(setting::kLogLevel.name) + u"\t" + Text(std::to_string(level)) + u"\t" +
           kLogLevelItems[level]);
    FilterRangeTable table;
    table.Load();
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        CliOut(FormatText("%02d\t", i) + kFilterRangeInfo[i].name + u"\t" + Text(std::to_string(table.At(i).min)) +
               u"\t" + Text(std::to_string(table.At(i).max)));
    }
    return 0;
}

int ChangeRange(const CliArgs& args) {
    if (args.size() < 3 || args.size() > 4) return Usage("range takes I MIN [MAX] or I reset");
    if (args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '8') return Usage("I is a filter number from 0 to 8");
    const int filter = args[1][0] - '0';
    FilterRangeTable table;
    table.Load();
    // As on the screen: the filter chosen in the list shows its pair in the edits.
    std::u16string first = Text(std::to_string(table.At(0).min));
    std::u16string second = Text(std::to_string(table.At(0).max));
    const FilterRangeTable::Pair& shown = table.Show(filter, first, second);
    first = Text(std::to_string(shown.min));
    second = Text(std::to_string(shown.max));
    if (args[2] == "reset") {
        if (args.size() != 3) return Usage("range I reset takes nothing more");
        const FilterRangeTable::Pair& pair = table.Reset(filter);
        first = Text(std::to_string(pair.min));
        second = Text(std::to_string(pair.max));
    } else {
        first = Text(args[2]);
        if (args.size() == 4) {
            if (!kFilterRangeInfo[filter].hasRange) return Usage("filter " + args[1] + " has one value only (no MAX)");
            second = Text(args[3]);
        }
    }
    return Report(table.Save(first, second) == FilterRangeTable::SaveResult::Saved);
}

int RunOptions(const CliArgs& args) {
    if (args.empty()) return ShowOptions();
    if (args[0] == "range") return ChangeRange(args);
    if (args[0] == "log") {
        if (args.size() != 2 || args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '3')
            return Usage("log takes a level from 0 to 3");
        const LogLevelChange change = ApplyLogLevel(args[1][0] - '0');
        if (change.installPathFailed) CliOut(std::u16string_view(kMessageSettingFailed));
        return Report(change.written);
    }
    if (args[0] == "guide") {
        if (args.size() != 2 || (args[1] != "on" && args[1] != "off")) return Usage("guide takes on or off");
        return Report(WriteNoPrtCng(args[1] == "on" ? 0 : 1, false));
    }
    return Usage("unknown setting '" + args[0] + "'");
}

}  // namespace

ORVEK_CLI_COMMAND("options", kUsage, RunOptions);
