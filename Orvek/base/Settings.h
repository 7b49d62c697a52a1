#pragma once
// The settings tree below HKEY_LOCAL_MACHINE "\SOFTWARE\Kestrun\Orvek": the build's
// version texts, the start-up readers and writers, and small typed accessors that log the
// shared failure lines. Keys, value names and defaults come from SettingsCatalog.h.
#include <string>

#include "LottoTypes.h"
#include "SettingsCatalog.h"
#include "base/Globals.h"

inline constexpr const char16_t* kProgramVersion = setting::kProgramVersion.defaultValue;
inline constexpr const char16_t* kBaseLibraryVersion = setting::kBaseLibraryVersion.defaultValue;
inline constexpr const char16_t* kControlKitVersion = setting::kControlKitVersion.defaultValue;
inline constexpr const char16_t* kAboutTitle = u"Orvek Ver 1.0.1.0";
inline constexpr const char16_t* kProductName = setting::kProductName.defaultValue;

// "SetupMode": 2 (or missing) asks for all defaults at the next start, 1 = set up.
inline constexpr int kSetupModeDone = 1;
inline constexpr int kSetupModeWriteDefaults = 2;

inline constexpr int kFilterCount = kVerifyFilterCount;
// Default "%02d_Min" / "%02d_Max" of each verify filter: the filter library's own defaults.
inline constexpr const FilterRange (&kFilterRangeDefaults)[kFilterCount] = kVerifyFilterRangeDefaults;

// Shared log lines for settings access (argument: value name or key path).
inline constexpr const char16_t* kLogRegReadFailed = u"레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:%s]\n";
inline constexpr const char16_t* kLogRegWriteFailed = u"레지스트리 설정 중 에러가 발생했습니다.[설정항목:%s]\n";
inline constexpr const char16_t* kLogRegKeyFailed = u"레지스트리 키생성 중 에러가 발생했습니다.[키명:%s]\n";

// Typed accessors below HKEY_LOCAL_MACHINE. A failed read logs the read-failure line
// with the value name and gives the default; a failed write logs the write-failure line
// and gives false. They may be called from any thread.
DWORD ReadRegDword(const char16_t* key, const char16_t* name, DWORD def);
std::u16string ReadRegText(const char16_t* key, const char16_t* name, const std::u16string& def = {});
// Same, reporting whether the read worked instead of logging.
bool TryReadRegDword(const char16_t* key, const char16_t* name, DWORD* value);
bool TryReadRegText(const char16_t* key, const char16_t* name, std::u16string* value);
bool WriteRegDword(const char16_t* key, const char16_t* name, DWORD value);
bool WriteRegText(const char16_t* key, const char16_t* name, const std::u16string& text);

// The same for a setting of the catalogue; `fallback` is the reader's own default, which
// need not be the one the tree is created with.
inline DWORD ReadRegDword(const setting::DwordSetting& s, DWORD fallback) {
    return ReadRegDword(s.key, s.name, fallback);
}
inline std::u16string ReadRegText(const setting::TextSetting& s, const std::u16string& fallback = {}) {
    return ReadRegText(s.key, s.name, fallback);
}
inline bool TryReadRegDword(const setting::DwordSetting& s, DWORD* value) {
    return TryReadRegDword(s.key, s.name, value);
}
inline bool TryReadRegText(const setting::TextSetting& s, std::u16string* value) {
    return TryReadRegText(s.key, s.name, value);
}
inline bool WriteRegDword(const setting::DwordSetting& s, DWORD value) { return WriteRegDword(s.key, s.name, value); }
inline bool WriteRegText(const setting::TextSetting& s, const std::u16string& text) {
    return WriteRegText(s.key, s.name, text);
}
// Writes the default the tree is created with.
inline bool WriteRegDefault(const setting::DwordSetting& s) { return WriteRegDword(s, s.defaultValue); }
inline bool WriteRegDefault(const setting::TextSetting& s) { return WriteRegText(s, s.defaultValue); }

// Start-up readers of the process records.
bool LoadLogSettings(LogSettings& settings);
bool LoadAppGlobals(AppGlobals& globals);
int ReadSetupMode();

// Creates the tree with its defaults when needed (mode 2 or no root key), then refreshes
// the version values and "InstallPath".
bool InitRegistrySettings(int mode);
bool WriteRegistryDefaults();
bool WriteVersionValues();
