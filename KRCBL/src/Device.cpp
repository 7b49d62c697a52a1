// What the program may ask about the handheld it runs on. Here that is the emulated
// handheld: its screen, its OEM text and platform type, and the Linux host's storage.
#include <sys/utsname.h>

#include <cstdio>
#include <string>

#include "KRCBL.h"
#include "platform/FileSystem.h"
#include "platform/Screen.h"

namespace {

constexpr size_t kInfoChars = 256;

// The stock system font of the handheld is 12 pixels high on QVGA (9 points at 96 dpi)
// and scales with the resolution factor.
constexpr int kStockFontPixelsQvga = 12;

BOOL CopyInfo(const std::u16string& text, WCHAR* out) {
    if (!out) return FALSE;
    std::u16string t = text.substr(0, kInfoChars - 1);
    t.copy(out, t.size());
    out[t.size()] = 0;
    return TRUE;
}

// Root folders that are folders and marked temporary: the platform's mounted storage
// cards. The Linux file system marks no folder temporary, so the list stays empty.
void StorageCardFolders(KBStringArray* folders) {
    platform::FindData data;
    HANDLE h = platform::FindFirstFile(u"\\*", &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        DWORD a = data.attributes;
        if ((a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_TEMPORARY)) folders->push_back(data.name);
    } while (platform::FindNextFile(h, &data));
    platform::FindClose(h);
}

}  // namespace

extern "C" {

KRCBL_API BOOL KB_IsPortrait(void) { return platform::IsPortrait() ? TRUE : FALSE; }

KRCBL_API WORD KB_GetCurResolution(void) { return static_cast<WORD>(platform::ResolutionFactor()); }

KRCBL_API BOOL KB_GetSysMetrics(int* width, int* height) {
    platform::ScreenSize s = platform::GetScreenSize();
    if (width) *width = s.width;
    if (height) *height = s.height;
    return TRUE;
}

KRCBL_API int KB_GetSystemDPI(void) { return platform::GetScreenDpi(); }

KRCBL_API int KB_GetSystemFontSize(int kind) {
    // No shell metric service exists here, so the stock font's height answers.
    int h = -kStockFontPixelsQvga * static_cast<int>(KB_GetCurResolution());
    int dpi = KB_GetSystemDPI();
    if (kind == 1) return dpi > 0 ? -h * 7200 / dpi : 0;
    if (kind == 2) return -h;
    return 0;
}

KRCBL_API BOOL KB_GetOSVersion(DWORD* major, DWORD* minor, DWORD* build) {
    DWORD v[3] = {0, 0, 0};
    struct utsname u {};
    bool ok = ::uname(&u) == 0 && std::sscanf(u.release, "%u.%u.%u", &v[0], &v[1], &v[2]) >= 2;
    if (!ok) v[0] = v[1] = v[2] = 0;
    if (major) *major = v[0];
    if (minor) *minor = v[1];
    if (build) *build = v[2];
    return ok ? TRUE : FALSE;
}

KRCBL_API BOOL KB_GetOEMInfo(WCHAR* out) { return CopyInfo(platform::GetOemInfo(), out); }

KRCBL_API BOOL KB_GetPlatformType(WCHAR* out) { return CopyInfo(platform::GetPlatformType(), out); }

KRCBL_API BOOL KB_GetDiskSpace(LPCWSTR folder, double* freeMB, double* totalMB) {
    std::uint64_t freeBytes = 0, totalBytes = 0;
    BOOL ok = folder && platform::GetDiskFreeSpaceEx(folder, &freeBytes, &totalBytes);
    if (freeMB) *freeMB = ok ? static_cast<double>(freeBytes) / 1048576.0 : 0.0;
    if (totalMB) *totalMB = ok ? static_cast<double>(totalBytes) / 1048576.0 : 0.0;
    return ok;
}

KRCBL_API BOOL KB_GetExternalMemoryPath(KBStringArray* folders) {
    if (!folders) return FALSE;
    folders->clear();
    StorageCardFolders(folders);
    return TRUE;
}

KRCBL_API BOOL KB_GetInternalMemoryPath(KBStringArray* folders) {
    if (!folders) return FALSE;
    folders->clear();
    KBStringArray all;
    StorageCardFolders(&all);
    for (const std::u16string& name : all)
        if (KB_IsInternalMemory(name.c_str())) folders->push_back(name);
    return TRUE;
}

KRCBL_API BOOL KB_IsInternalMemory(LPCWSTR folderName) {
    if (!folderName) return FALSE;
    std::u16string_view name(folderName);
    if (name.find(u"Card") != std::u16string_view::npos || name.find(u"카드") != std::u16string_view::npos)
        return FALSE;
    WCHAR folder[513] = {};  // the getter fills at most 1024 bytes; one more for the end
    if (!KB_GetRegSZ(HKEY_LOCAL_MACHINE, u"\\System\\StorageManager\\Profiles\\SDMemory", u"Folder", folder))
        return FALSE;
    return name.find(std::u16string_view(folder)) == std::u16string_view::npos ? TRUE : FALSE;
}

// The emulated handheld cannot be reset from here.
KRCBL_API BOOL KB_ResetPocketPC(void) { return FALSE; }

}  // extern "C"
