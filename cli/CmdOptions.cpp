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

// The forms, in the order they are declared below.
enum Form { kShow, kRangeReset, kRange, kLog, kGuide };

int ChangeRange(const CliCall& call) {
    const std::string& index = call.Get("I");
    if (index.size() != 1 || index[0] < '0' || index[0] > '8') return call.Usage("I is a filter number from 0 to 8");
    const int filter = index[0] - '0';
    FilterRangeTable table;
    table.Load();
    // As on the screen: the filter chosen in the list shows its pair in the edits.
    std::u16string first = Text(std::to_string(table.At(0).min));
    std::u16string second = Text(std::to_string(table.At(0).max));
    const FilterRangeTable::Pair& shown = table.Show(filter, first, second);
    first = Text(std::to_string(shown.min));
    second = Text(std::to_string(shown.max));
    if (call.Form() == kRangeReset) {
        const FilterRangeTable::Pair& pair = table.Reset(filter);
        first = Text(std::to_string(pair.min));
        second = Text(std::to_string(pair.max));
    } else {
        first = Text(call.Get("MIN"));
        if (call.Has("MAX")) {
            if (!kFilterRangeInfo[filter].hasRange)
                return call.Usage("filter " + index + " has one value only (no MAX)");
            second = Text(call.Get("MAX"));
        }
    }
    return Report(table.Save(first, second) == FilterRangeTable::SaveResult::Saved);
}

int RunOptions(const CliCall& call) {
    switch (call.Form()) {
    case kShow: return ShowOptions();
    case kLog: {
        const std::string& level = call.Get("LEVEL");
        if (level.size() != 1 || level[0] < '0' || level[0] > '3') return call.Usage("log takes a level from 0 to 3");
        const LogLevelChange change = ApplyLogLevel(level[0] - '0');
        if (change.installPathFailed) CliOut(std::u16string_view(kMessageSettingFailed));
        return Report(change.written);
    }
    case kGuide: return Report(WriteNoPrtCng(call.Get("SHOW") == "on" ? 0 : 1, false));
    default: return ChangeRange(call);
    }
}

}  // namespace

ORVEK_CLI_COMMAND(RunOptions, "options", "show or change the settings screens' values",
                  {{},
                   {CliArg::Word("range"), CliArg::Value("I"), CliArg::Word("reset")},
                   {CliArg::Word("range"), CliArg::Value("I"), CliArg::Value("MIN"), CliArg::Optional("MAX")},
                   {CliArg::Word("log"), CliArg::Value("LEVEL")},
                   {CliArg::Word("guide"), CliArg::Choice("SHOW", "on|off")}});
