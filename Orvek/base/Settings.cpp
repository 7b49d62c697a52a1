/*
 * Reads and writes the program's registry values under HKEY_LOCAL_MACHINE and fills the start-up
 * records. The TryRead functions add no log line of their own; ReadRegDword, ReadRegText and the
 * writers log a failure. The logging macro uses g_logSettings and WriteVersionValues uses
 * g_appGlobals, so the log settings have to be loaded first, then the globals, and only then may
 * InitRegistrySettings run.
 */
#include "base/Settings.h"

#include <iterator>

#include "base/TextKit.h"
#include "platform/Clock.h"

namespace {

// 1024 bytes are 512 two-byte characters; the buffer in TryReadRegText has one more for the
// terminating zero.
constexpr size_t kTextChars = 512;  // the registry getters fill at most 1024 bytes

void CopyInto(const std::u16string& text, WCHAR* out, size_t capacity) {
    // Cuts longer text to leave room for the zero: capacity 256 keeps at most 255 characters. A
    // capacity of 0 would wrap round, so it must be at least 1.
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(out, n);
    out[n] = 0;
}

}  // namespace

bool TryReadRegDword(const char16_t* key, const char16_t* name, DWORD* value) {
    return KB_GetRegDW(HKEY_LOCAL_MACHINE, key, name, value) != 0;
}

bool TryReadRegText(const char16_t* key, const char16_t* name, std::u16string* value) {
    WCHAR buffer[kTextChars + 1] = {};  // zeroed, so an unterminated text still ends
    if (!KB_GetRegSZ(HKEY_LOCAL_MACHINE, key, name, buffer)) return false;
    *value = buffer;
    return true;
}

DWORD ReadRegDword(const char16_t* key, const char16_t* name, DWORD def) {
    DWORD value = def;
    if (!TryReadRegDword(key, name, &value)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, name);
        return def;
    }
    return value;
}

std::u16string ReadRegText(const char16_t* key, const char16_t* name, const std::u16string& def) {
    std::u16string value;
    if (!TryReadRegText(key, name, &value)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, name);
        return def;
    }
    return value;
}

bool WriteRegDword(const char16_t* key, const char16_t* name, DWORD value) {
    if (KB_SetRegDW(HKEY_LOCAL_MACHINE, key, name, value)) return true;
    ORVEK_LOG(LOG_ERROR, kLogRegWriteFailed, name);
    return false;
}

bool WriteRegText(const char16_t* key, const char16_t* name, const std::u16string& text) {
    if (KB_SetRegSZ(HKEY_LOCAL_MACHINE, key, name, text.c_str())) return true;
    ORVEK_LOG(LOG_ERROR, kLogRegWriteFailed, name);
    return false;
}

bool LoadLogSettings(LogSettings& settings) {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    WCHAR install[256] = {};
    if (!KB_GetModulePath(install, 1)) return false;

    const std::u16string date = FormatText("%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    // The install path brings its own trailing backslash; zero-padded month and day give the date
    // eight digits, so the file names sort by day.
    std::u16string path = std::u16string(install) + u"Log" + u"\\" + u"Orvek" + u"." + date + u"." + u"log";
    CopyInto(path, settings.logFilePath, std::size(settings.logFilePath));

    // Logging is not set up yet, so a missing value is simply "no logging".
    DWORD level = 0;
    if (!TryReadRegDword(setting::kLogLevel, &level)) level = 0;
    settings.level = level;

    // The folder is made only when some level is on. A failure is reported but does not fail the
    // load, and the line is written with `settings` itself because the caller's record need not be
    // g_logSettings.
    if (settings.level != 0) {
        std::u16string folder = std::u16string(install) + u"Log";
        if (!KB_CreateDirectory(folder.c_str()))
            KB_PrintLogEx(LOG_ERROR, settings.level, settings.logFilePath,
                          u"로그폴더 작성에 실패했습니다.[폴더경로:%s]\n", folder.c_str());
    }
    return true;
}

bool LoadAppGlobals(AppGlobals& globals) {
    WCHAR install[256] = {};
    if (!KB_GetModulePath(install, 1)) {
        ORVEK_LOG(LOG_ERROR, u"글로벌데이터 초기설정 처리 중 에러가 발생했습니다.\n");
        return false;
    }
    CopyInto(install, globals.installPath, std::size(globals.installPath));
    globals.updateState = UpdateIdle;
    return true;
}

int ReadSetupMode() {
    DWORD mode = kSetupModeWriteDefaults;
    // An unreadable mode counts as a first set-up, for which InitRegistrySettings writes the
    // defaults.
    if (!TryReadRegDword(setting::kSetupMode, &mode)) return kSetupModeWriteDefaults;
    return static_cast<int>(mode);
}

bool InitRegistrySettings(int mode) {
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정 처리를 개시합니다.설정모드[%d]\n", mode);
    // Defaults are also written when the root key is gone, whatever the mode says; otherwise the
    // step below refreshes just the install path and the version values.
    bool writeDefaults = mode == kSetupModeWriteDefaults || !KB_IsRegKeyExist(HKEY_LOCAL_MACHINE, setting::kRootKey);
    if (writeDefaults && !WriteRegistryDefaults()) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 초기설정 처리 중 에러가 발생했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정을 업데이트 합니다.\n");
    if (!WriteVersionValues()) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 초기설정 업데이트 중 에러가 발생했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool WriteRegistryDefaults() {
    HKEY root = nullptr;
    if (!KB_CreateRegKey(HKEY_LOCAL_MACHINE, setting::kRootKey, &root)) {
        ORVEK_LOG(LOG_ERROR, kLogRegKeyFailed, setting::kRootKey);
        return false;
    }
    // The handle served only to create the key; the writes below name their key by path.
    KB_FreeRegkey(&root);

    using namespace setting;
    if (!WriteRegDword(kSetupMode, kSetupModeDone) || !WriteRegDefault(setting::kProductName) ||
        !WriteRegDefault(setting::kProgramVersion) || !WriteRegDefault(setting::kBaseLibraryVersion) ||
        !WriteRegDefault(setting::kControlKitVersion) || !WriteRegDefault(kInstallPath))
        return false;

    if (!WriteRegDefault(kNoPrtCng)) return false;

    if (!WriteRegDefault(kLogLevel) || !WriteRegDefault(kLogSize) || !WriteRegDefault(kLogSaveDate)) return false;

    // Switches and ranges are both indexed by the filter number, 0 to kFilterCount - 1, so the
    // name functions and kFilterRangeDefaults must keep the same order.
    for (int i = 0; i < kFilterCount; ++i) {
        if (!WriteRegDword(kFilterKey, FilterSwitchName(i).data(), kFilterSwitchDefault)) return false;
    }
    for (int i = 0; i < kFilterCount; ++i) {
        if (!WriteRegDword(kFilterRangeKey, FilterRangeName(i, false).data(), kFilterRangeDefaults[i].min) ||
            !WriteRegDword(kFilterRangeKey, FilterRangeName(i, true).data(), kFilterRangeDefaults[i].max))
            return false;
    }

    if (!WriteRegDefault(kCurRound) || !WriteRegDefault(kCurLottoNumber) || !WriteRegDefault(kCurLotteryDate) ||
        !WriteRegDefault(kLotteryTime) || !WriteRegDefault(kLuckyNumber) || !WriteRegDefault(kLastRoundBeforeUpdate))
        return false;

    if (!WriteRegDefault(kUpdateServer) || !WriteRegDefault(kUpdateMethod) || !WriteRegDefault(kNextUpdateDate))
        return false;
    return true;
}

bool WriteVersionValues() {
    // The install path comes from g_appGlobals and so replaces the default that
    // WriteRegistryDefaults may just have written.
    return WriteRegText(setting::kInstallPath, g_appGlobals.installPath) && WriteRegDefault(setting::kProgramVersion) &&
           WriteRegDefault(setting::kBaseLibraryVersion) && WriteRegDefault(setting::kControlKitVersion);
}
