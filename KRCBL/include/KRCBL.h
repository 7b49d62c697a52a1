#pragma once
// KRCBL: the base utility library. Logging, registry access, files and folders, memory
// and text helpers, device information and encryption, exported with C linkage.
// Texts are UTF-16 (char16_t); results are 1 (success) / 0 (failure) unless stated.
#include "platform/WinTypes.h"

#if defined(KRCBL_BUILDING)
#define KRCBL_API __attribute__((visibility("default")))
#else
#define KRCBL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Logging -------------------------------------------------------------------------
// Formats follow the C library's wide printf: %s is a UTF-16 text, %d a signed 32-bit
// value, %u, %x, %X, %c (UTF-16 unit), %f, %%, with flags, width and precision.
KRCBL_API int KB_PrintLogEx(unsigned messageLevel, unsigned currentLevel, LPCWSTR filePath,
                            LPCWSTR format, ...);
KRCBL_API int KB_PrintLog(LPCWSTR filePath, LPCWSTR format, ...);
KRCBL_API int KB_DebugLog(LPCWSTR format, ...);

// ---- Registry ------------------------------------------------------------------------
KRCBL_API BOOL KB_CreateRegKey(HKEY root, LPCWSTR subKey, HKEY* key);
KRCBL_API BOOL KB_DeleteRegKey(HKEY root, LPCWSTR subKey);
KRCBL_API BOOL KB_DeleteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName);
KRCBL_API void KB_FreeRegkey(HKEY* key);
KRCBL_API BOOL KB_IsRegKeyExist(HKEY root, LPCWSTR subKey);
// Buffers of the getters hold 1024 bytes.
KRCBL_API BOOL KB_GetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, WCHAR* buffer);
KRCBL_API BOOL KB_GetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, char* buffer);
KRCBL_API BOOL KB_GetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE* buffer);
KRCBL_API BOOL KB_GetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* value);
KRCBL_API BOOL KB_SetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);
KRCBL_API BOOL KB_SetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, const char* text);
KRCBL_API BOOL KB_SetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);
KRCBL_API BOOL KB_SetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD value);
KRCBL_API BOOL KB_RegEnumKey(HKEY root, LPCWSTR subKey, KBStringArray* names);
KRCBL_API BOOL KB_RegEnumValue(HKEY root, LPCWSTR subKey, KBStringArray* names);

// ---- Files and folders ---------------------------------------------------------------
KRCBL_API BOOL KB_IsFileExist(LPCWSTR path);
KRCBL_API BOOL KB_IsDirExist(LPCWSTR path);
KRCBL_API HANDLE KB_CreateFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags);
KRCBL_API HANDLE KB_OpenFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags);
KRCBL_API BOOL KB_ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read);
KRCBL_API BOOL KB_WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written);
KRCBL_API BOOL KB_CloseFile(HANDLE file);
KRCBL_API BOOL KB_CreateDirectory(LPCWSTR path);
KRCBL_API BOOL KB_DeleteFile(LPCWSTR path, int force);
KRCBL_API BOOL KB_DeleteFilesInDirectory(LPCWSTR folder, LPCWSTR pattern);
KRCBL_API BOOL KB_DeleteDirectory(LPCWSTR folder, LPCWSTR pattern);
KRCBL_API BOOL KB_CopyFile(LPCWSTR source, LPCWSTR destination);
KRCBL_API BOOL KB_MoveFile(LPCWSTR source, LPCWSTR destination);
KRCBL_API LONG KB_GetFileSize(LPCWSTR path);
KRCBL_API BOOL KB_GetFileListInDirectory(KBStringArray* files, LPCWSTR folder, LPCWSTR pattern);
KRCBL_API BOOL KB_GetFilePathToDirPath(LPCWSTR path, WCHAR* out);
KRCBL_API BOOL KB_GetFilePathToFileName(LPCWSTR path, WCHAR* out);
KRCBL_API BOOL KB_GetModulePath(WCHAR* out, int folderOnly);  // out holds 256 characters
KRCBL_API BOOL KB_GetModuleName(WCHAR* out, int withoutExtension);

// ---- Memory, text and conversion -----------------------------------------------------
KRCBL_API DWORD* KB_GetMemoryN(unsigned count);
KRCBL_API WCHAR* KB_GetMemoryS(int count);
KRCBL_API char* KB_GetMemoryC(int length);
KRCBL_API void KB_FreeMemoryN(DWORD* block);
KRCBL_API void KB_FreeMemoryS(WCHAR* block);
KRCBL_API void KB_FreeMemoryC(void* block);
KRCBL_API void KB_Char2Hex(BYTE value, char* out);
KRCBL_API void KB_Hex2Char(const char* text, BYTE* out);
KRCBL_API void KB_CharStr2HexStr(const BYTE* bytes, char* out, int length);
KRCBL_API void KB_HexStr2CharStr(const char* text, BYTE* out, int length);
KRCBL_API WCHAR* KB_ConvAnsiToUnicode(const char* text);     // free with KB_FreeMemoryC
KRCBL_API char* KB_ConvUnicodeToAnsi(LPCWSTR text);          // free with KB_FreeMemoryC
KRCBL_API double KB_ttod(LPCWSTR text);
KRCBL_API float KB_ttof(LPCWSTR text);
KRCBL_API int KB_ConvEndian(WCHAR* text);
KRCBL_API BOOL KB_ConvSeparateStrToStringArray(KBStringArray* parts, LPCWSTR text, LPCWSTR separator);
KRCBL_API BOOL KB_ConvStringArrayToSeparateStr(std::u16string* text, const KBStringArray* parts,
                                               LPCWSTR separator);
KRCBL_API BOOL KB_IsAlphaNumStr(LPCWSTR text);
KRCBL_API BOOL KB_IsDigitStr(LPCWSTR text);
KRCBL_API COLORREF KB_GetFadedColor(unsigned percent, COLORREF color);

// ---- Device and system information ---------------------------------------------------
KRCBL_API WORD KB_GetCurResolution(void);
KRCBL_API BOOL KB_IsPortrait(void);
KRCBL_API BOOL KB_GetSysMetrics(int* width, int* height);
KRCBL_API int KB_GetSystemDPI(void);
KRCBL_API int KB_GetSystemFontSize(int kind);
KRCBL_API BOOL KB_GetOSVersion(DWORD* major, DWORD* minor, DWORD* build);
KRCBL_API BOOL KB_GetOEMInfo(WCHAR* out);       // 256 characters
KRCBL_API BOOL KB_GetPlatformType(WCHAR* out);  // 256 characters
KRCBL_API BOOL KB_GetDiskSpace(LPCWSTR folder, double* freeMB, double* totalMB);
KRCBL_API BOOL KB_GetExternalMemoryPath(KBStringArray* folders);
KRCBL_API BOOL KB_GetInternalMemoryPath(KBStringArray* folders);
KRCBL_API BOOL KB_IsInternalMemory(LPCWSTR folderName);
KRCBL_API BOOL KB_ResetPocketPC(void);

// ---- Encryption (AES, ECB, zero fill) ------------------------------------------------
KRCBL_API int KB_EncryptFile(LPCWSTR path, const char* key);
KRCBL_API int KB_DecryptFile(LPCWSTR path, const char* key);
KRCBL_API int KB_WrapEncryptFile(LPCWSTR path);
KRCBL_API int KB_WrapDecryptFile(LPCWSTR path);
KRCBL_API int KB_EncryptString(LPCWSTR text, BYTE* out, int* length);
KRCBL_API int KB_DecryptString(std::u16string* text, const BYTE* cipher, int length);
KRCBL_API int KB_SetStringEncryptFile(LPCWSTR text, LPCWSTR path);
KRCBL_API int KB_GetStringEncryptFile(std::u16string* text, LPCWSTR path);
KRCBL_API int KB_EncRegString(LPCWSTR text, HKEY root, LPCWSTR subKey, LPCWSTR valueName);
KRCBL_API int KB_DecRegString(std::u16string* text, HKEY root, LPCWSTR subKey, LPCWSTR valueName);

#ifdef __cplusplus
}
#endif
