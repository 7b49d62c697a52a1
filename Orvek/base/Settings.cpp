/*
 * Reads and writes the settings tree and fills the start-up records from it. The small accessors
 * wrap the registry calls and log failures through g_logSettings, so LoadLogSettings should fill
 * that record before their lines can appear. LoadAppGlobals must come before InitRegistrySettings,
 * which stores g_appGlobals.installPath in the tree. The mode from ReadSetupMode decides whether
 * InitRegistrySettings writes all defaults or just refreshes the version values and install path.
 */
#include "base/Settings.h"

#include <cstdio>
#include <iterator>

#include "platform/Clock.h"

namespace {

constexpr size_t kTextChars = 512;  // the registry getters fill at most 1024 bytes

std::u16string Ascii(const char* text) {
    std::u16string out;
    // The cast keeps a byte above 0x7F from being sign-extended into a wrong code unit.
    for (const char* p = text; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// Longer text is cut without notice: an array of 352 keeps 351 units and the terminator. The
// capacity must be at least 1, since 0 - 1 would wrap to a huge size.
void CopyInto(const std::u16string& text, WCHAR* out, size_t capacity) {
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    // copy writes no terminator, hence the next line.
    text.copy(out, n);
    out[n] = 0;
}

}  // namespace

bool TryReadRegDword(const char16_t* key, const char16_t* name, DWORD* value) {
    return KB_GetRegDW(HKEY_LOCAL_MACHINE, key, name, value) != 0;
}

bool TryReadRegText(const char16_t* key, const char16_t* name, std::u16string* value) {
    WCHAR buffer[kTextChars + 1] = {};  // zeroed, so an unterminated text still ends
    // On failure *value is left untouched, which lets callers preset it.
    if (!KB_GetRegSZ(HKEY_LOCAL_MACHINE, key, name, buffer)) return false;
    *value = buffer;
    return true;
}

DWORD ReadRegDword(const char16_t* key, const char16_t* name, DWORD def) {
    DWORD value = def;
    if (!TryReadRegDword(key, name, &value)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, name);
        // Gives def itself, whatever the failed call may have left in value.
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

// Gives false only when the module path cannot be had; a missing level or a log folder that cannot
// be created still gives true.
bool LoadLogSettings(LogSettings& settings) {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    WCHAR install[256] = {};
    if (!KB_GetModulePath(install, 1)) return false;

    char date[16];
    // 17 October 2009 becomes "20091017", and the file is Log\Orvek.20091017.log below the install
    // folder, whose path must already end with a backslash. The date is fixed here, so a process
    // running past midnight keeps its file until this is called again.
    std::snprintf(date, sizeof date, "%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    std::u16string path = std::u16string(install) + u"Log" + u"\\" + u"Orvek" + u"." + Ascii(date) + u"." + u"log";
    CopyInto(path, settings.logFilePath, std::size(settings.logFilePath));

    // Logging is not set up yet, so a missing value is simply "no logging".
    DWORD level = 0;
    if (!TryReadRegDword(kRegLog, u"LogLvl", &level)) level = 0;
    settings.level = level;

    // At level 0 no folder is created. The error goes straight to KB_PrintLogEx with the new
    // settings, because ORVEK_LOG reads g_logSettings, which need not be the record being filled.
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
    // ORVEK_LOG and this record are independent: the path is worked out again here rather than
    // taken from the log settings.
    CopyInto(install, globals.installPath, std::size(globals.installPath));
    globals.updateState = UpdateIdle;
    return true;
}

int ReadSetupMode() {
    DWORD mode = kSetupModeWriteDefaults;
    // A missing value counts as mode 2, so the first start, with no tree yet, writes the defaults.
    if (!TryReadRegDword(kRegRoot, u"SetupMode", &mode)) return kSetupModeWriteDefaults;
    return static_cast<int>(mode);
}

bool InitRegistrySettings(int mode) {
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정 처리를 개시합니다.설정모드[%d]\n", mode);
    // A missing root key forces the defaults in any mode. With the key present and mode 1, this
    // step is skipped and the user's own settings survive.
    bool writeDefaults = mode == kSetupModeWriteDefaults || !KB_IsRegKeyExist(HKEY_LOCAL_MACHINE, kRegRoot);
    if (writeDefaults && !WriteRegistryDefaults()) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 초기설정 처리 중 에러가 발생했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정을 업데이트 합니다.\n");
    // Runs in both cases and after the defaults, which leave InstallPath empty; the real folder is
    // filled in here.
    if (!WriteVersionValues()) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 초기설정 업데이트 중 에러가 발생했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리 초기설정 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool WriteRegistryDefaults() {
    HKEY root = nullptr;
    if (!KB_CreateRegKey(HKEY_LOCAL_MACHINE, kRegRoot, &root)) {
        ORVEK_LOG(LOG_ERROR, kLogRegKeyFailed, kRegRoot);
        return false;
    }
    // The key only has to exist; the writers below name it by path, so the handle is released at
    // once.
    KB_FreeRegkey(&root);

    if (!WriteRegDword(kRegRoot, u"SetupMode", kSetupModeDone) ||
        !WriteRegText(kRegRoot, u"ProductName", kProductName) || !WriteRegText(kRegRoot, u"OVVer", kProgramVersion) ||
        !WriteRegText(kRegRoot, u"BLVer", kBaseLibraryVersion) ||
        !WriteRegText(kRegRoot, u"XLVer", kControlKitVersion) || !WriteRegText(kRegRoot, u"InstallPath", u""))
        return false;

    if (!WriteRegDword(kRegOptions, u"NoPrtCNG", 0)) return false;

    if (!WriteRegDword(kRegLog, u"LogLvl", 0) || !WriteRegDword(kRegLog, u"LogSZ", 2048) ||
        !WriteRegDword(kRegLog, u"LogSaveDate", 3))
        return false;

    // Value names are the filter index with two digits, "00" for the first, and each filter starts
    // with 1. Readers must build the names the same way.
    for (int i = 0; i < kFilterCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d", i);
        if (!WriteRegDword(kRegFilter, Ascii(name).c_str(), 1)) return false;
    }
    for (int i = 0; i < kFilterCount; ++i) {
        char minName[16], maxName[16];
        // The first filter's limits are stored as "00_Min" and "00_Max", taken from the entry with
        // the same index in kFilterRangeDefaults.
        std::snprintf(minName, sizeof minName, "%02d_Min", i);
        std::snprintf(maxName, sizeof maxName, "%02d_Max", i);
        if (!WriteRegDword(kRegFilterRange, Ascii(minName).c_str(), kFilterRangeDefaults[i].min) ||
            !WriteRegDword(kRegFilterRange, Ascii(maxName).c_str(), kFilterRangeDefaults[i].max))
            return false;
    }

    // The round, its numbers and its date describe one draw, so a new starting round means
    // changing all three together.
    if (!WriteRegDword(kRegLottoInfo, u"CurRound", 359) ||
        !WriteRegText(kRegLottoInfo, u"CurLottoNumber", u"01,10,19,20,24,40,23") ||
        !WriteRegText(kRegLottoInfo, u"CurLotteryDate", u"2009년 10월 17일") ||
        !WriteRegText(kRegLottoInfo, u"LotteryTime", u"20:45") || !WriteRegText(kRegLottoInfo, u"LuckyNumber", u"") ||
        !WriteRegDword(kRegLottoInfo, u"LstRndLN", 358))
        return false;

    if (!WriteRegDword(kRegUpdate, u"UpdateServer", 0) || !WriteRegDword(kRegUpdate, u"UpdateMethod", 1) ||
        !WriteRegText(kRegUpdate, u"NextUpdateDate", u""))
        return false;
    return true;
}

// Stops at the first failed write. Since InitRegistrySettings repeats this each time it succeeds
// with the defaults or skips them, a new build or a moved install folder replaces the old values.
bool WriteVersionValues() {
    return WriteRegText(kRegRoot, u"InstallPath", g_appGlobals.installPath) &&
           WriteRegText(kRegRoot, u"OVVer", kProgramVersion) && WriteRegText(kRegRoot, u"BLVer", kBaseLibraryVersion) &&
           WriteRegText(kRegRoot, u"XLVer", kControlKitVersion);
}
