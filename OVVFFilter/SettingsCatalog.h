#pragma once
// Every value of the settings tree below HKEY_LOCAL_MACHINE "\SOFTWARE\Kestrun\Orvek" in
// one place: its key, value name, type, the default the tree is created with, and the part
// of the program that owns its meaning. Readers and writers name a setting from here and
// never spell a key or a value name themselves. It sits beside the shared types because the
// filter library reads its ranges from the tree too; the program reaches it through
// base/Settings.h, which adds the accessors that log.
#include <array>

#include "LottoTypes.h"
#include "platform/WinTypes.h"

namespace setting {

// Key paths; full paths are the root followed by the key.
inline constexpr const char16_t* kRootKey = u"\\SOFTWARE\\Kestrun\\Orvek";
inline constexpr const char16_t* kOptionsKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options";
inline constexpr const char16_t* kLogKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Log";
inline constexpr const char16_t* kFilterKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter";
inline constexpr const char16_t* kFilterRangeKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range";
inline constexpr const char16_t* kLottoInfoKey = u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo";
inline constexpr const char16_t* kUpdateKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Update";

enum class Type { Dword, Text };

// Who gives the value its meaning (and so decides its default).
enum class Owner { Startup, MainScreen, Logging, Combination, Filters, Update };

struct DwordSetting {
    const char16_t* key;
    const char16_t* name;
    DWORD defaultValue;
    Owner owner;
    static constexpr Type type = Type::Dword;
};

struct TextSetting {
    const char16_t* key;
    const char16_t* name;
    const char16_t* defaultValue;
    Owner owner;
    static constexpr Type type = Type::Text;
};

// Root key: start-up state and the version values rewritten at every start.
inline constexpr DwordSetting kSetupMode{kRootKey, u"SetupMode", 1, Owner::Startup};
inline constexpr TextSetting kProductName{kRootKey, u"ProductName", u"Orvek", Owner::Startup};
inline constexpr TextSetting kProgramVersion{kRootKey, u"OVVer", u"1.0.1.0", Owner::Startup};
inline constexpr TextSetting kBaseLibraryVersion{kRootKey, u"BLVer", u"0.4.1.0", Owner::Startup};
inline constexpr TextSetting kControlKitVersion{kRootKey, u"XLVer", u"0.4.1.0", Owner::Startup};
inline constexpr TextSetting kInstallPath{kRootKey, u"InstallPath", u"", Owner::Startup};

// Options.
inline constexpr DwordSetting kNoPrtCng{kOptionsKey, u"NoPrtCNG", 0, Owner::Combination};
// Numbers left out of random picks; not part of the tree's defaults (missing = none).
inline constexpr TextSetting kExcludeNumbers{kOptionsKey, u"ExcludeNumbers", u"", Owner::Combination};

// Options\Log.
inline constexpr DwordSetting kLogLevel{kLogKey, u"LogLvl", 0, Owner::Logging};
inline constexpr DwordSetting kLogSize{kLogKey, u"LogSZ", 2048, Owner::Logging};
inline constexpr DwordSetting kLogSaveDate{kLogKey, u"LogSaveDate", 3, Owner::Logging};

// LottoInfo: the newest round on the device.
inline constexpr DwordSetting kCurRound{kLottoInfoKey, u"CurRound", 359, Owner::Update};
inline constexpr TextSetting kCurLottoNumber{kLottoInfoKey, u"CurLottoNumber", u"01,10,19,20,24,40,23", Owner::Update};
inline constexpr TextSetting kCurLotteryDate{kLottoInfoKey, u"CurLotteryDate", u"2009년 10월 17일", Owner::Update};
inline constexpr TextSetting kLotteryTime{kLottoInfoKey, u"LotteryTime", u"20:45", Owner::Update};
inline constexpr TextSetting kLuckyNumber{kLottoInfoKey, u"LuckyNumber", u"", Owner::MainScreen};
inline constexpr DwordSetting kLastRoundBeforeUpdate{kLottoInfoKey, u"LstRndLN", 358, Owner::Update};

// Update.
inline constexpr DwordSetting kUpdateServer{kUpdateKey, u"UpdateServer", 0, Owner::Update};
inline constexpr DwordSetting kUpdateMethod{kUpdateKey, u"UpdateMethod", 1, Owner::Update};
inline constexpr TextSetting kNextUpdateDate{kUpdateKey, u"NextUpdateDate", u"", Owner::Update};

// Per-filter values, one per filter index 0 to 8: the switch "%02d" below Options\Filter
// (default on) and the range "%02d_Min" / "%02d_Max" below Options\Filter\Range (defaults
// kVerifyFilterRangeDefaults).
inline constexpr DWORD kFilterSwitchDefault = 1;
inline constexpr Owner kFilterSwitchOwner = Owner::Combination;
inline constexpr Owner kFilterRangeOwner = Owner::Filters;

// A value name of a per-filter setting, zero-terminated.
using ValueName = std::array<char16_t, 8>;

constexpr ValueName FilterSwitchName(int filter) {
    return {static_cast<char16_t>(u'0' + filter / 10), static_cast<char16_t>(u'0' + filter % 10), 0};
}

constexpr ValueName FilterRangeName(int filter, bool maximum) {
    return {static_cast<char16_t>(u'0' + filter / 10),
            static_cast<char16_t>(u'0' + filter % 10),
            u'_',
            u'M',
            maximum ? u'a' : u'i',
            maximum ? u'x' : u'n',
            0};
}

}  // namespace setting
