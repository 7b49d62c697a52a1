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
// Each call opens the file for appending, writes one whole line (UTF-8) and closes it; no
// folder is ever created. Formats follow the C library's wide printf: %s is a UTF-16 text
// (null prints "(null)"), %d a signed 32-bit value, %u, %x, %X, %c (UTF-16 unit), %f, %%,
// with flags, width and precision.
// Writes "[YYYY/MM/DD hh:mm:ss] " (UTC), the text and a line break when
// messageLevel & currentLevel != 0. 1 when written or filtered out; 0 only when the file
// cannot be opened (null or empty path, missing folder).
KRCBL_API int KB_PrintLogEx(unsigned messageLevel, unsigned currentLevel, LPCWSTR filePath, LPCWSTR format, ...);
// KB_PrintLogEx without the level filter.
KRCBL_API int KB_PrintLog(LPCWSTR filePath, LPCWSTR format, ...);
// The text and a line break, no stamp, into "<module folder><module name up to its first
// dot>.YYYYMMDD.txt" (UTC date). 1 when written, 0 when the file cannot be opened.
KRCBL_API int KB_DebugLog(LPCWSTR format, ...);

// ---- Registry ------------------------------------------------------------------------
// Every call opens (or creates) its key, does one thing and closes the key again: 1 on
// success, 0 on failure, nothing logged. Sub-key paths look like "\SOFTWARE\Kestrun\Orvek".
// Creates the key and its missing parents, or opens it. With `key` the open handle is
// returned and the caller closes it (KB_FreeRegkey); a null `key` closes it at once.
KRCBL_API BOOL KB_CreateRegKey(HKEY root, LPCWSTR subKey, HKEY* key);
// Deletes the key with everything below it.
KRCBL_API BOOL KB_DeleteRegKey(HKEY root, LPCWSTR subKey);
// 0 when the key cannot be opened or the value does not exist.
KRCBL_API BOOL KB_DeleteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName);
// Closes *key when it is not null and sets it to null.
KRCBL_API void KB_FreeRegkey(HKEY* key);
// 1 when the key can be opened for reading.
KRCBL_API BOOL KB_IsRegKeyExist(HKEY root, LPCWSTR subKey);
// The getters copy the value's stored bytes into the caller's buffer, which must hold
// 1024 bytes (512 WCHARs). They check no value type and add no terminator: the caller
// zeroes the buffer first, so a text stored without its zero (KB_SetRegAnsiSZ) still ends.
// A value longer than 1024 bytes fails (0) and leaves the buffer untouched.
KRCBL_API BOOL KB_GetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, WCHAR* buffer);
KRCBL_API BOOL KB_GetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, char* buffer);
KRCBL_API BOOL KB_GetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE* buffer);
// Copies up to 4 stored bytes into *value, whatever the value's type: a 2-byte REG_BINARY
// fills only the low 2 bytes (the others keep what the caller put there), and a REG_SZ
// "7" reads as 0x37. A missing value, or one longer than 4 bytes, fails (0) and leaves
// *value as it was -- so callers set their default before the call.
KRCBL_API BOOL KB_GetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* value);
// The setters create the key path first. REG_SZ: the UTF-16 units and the terminating
// zero (a null text stores the zero alone).
KRCBL_API BOOL KB_SetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);
// REG_SZ type, but the 8-bit bytes without a terminator; only KB_GetRegAnsiSZ reads it
// back meaningfully.
KRCBL_API BOOL KB_SetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, const char* text);
// REG_BINARY: the text's UTF-16 units, 2 bytes each, without the terminating zero.
KRCBL_API BOOL KB_SetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);
// REG_DWORD, 4 bytes.
KRCBL_API BOOL KB_SetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD value);
// Append the names of the key's sub-keys (values) in enumeration order, names of up to
// 1024 characters; the list is not cleared first. 0 only when the key cannot be opened.
KRCBL_API BOOL KB_RegEnumKey(HKEY root, LPCWSTR subKey, KBStringArray* names);
KRCBL_API BOOL KB_RegEnumValue(HKEY root, LPCWSTR subKey, KBStringArray* names);

// ---- Files and folders ---------------------------------------------------------------
// Full device paths with backslashes ("\dir\file"), at most 256 characters; folders given
// to the listing and deletion functions carry no trailing backslash.
// 1 when the path names an existing file or folder.
KRCBL_API BOOL KB_IsFileExist(LPCWSTR path);
// The same test as KB_IsFileExist: a file passes too.
KRCBL_API BOOL KB_IsDirExist(LPCWSTR path);
// Opens or creates the file (the platform's CreateFile), creating its folder first when it
// is missing. INVALID_HANDLE_VALUE when the path has no backslash, the folder cannot be
// made or the open fails. The caller closes the handle with KB_CloseFile.
KRCBL_API HANDLE KB_CreateFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags);
// The same as KB_CreateFile.
KRCBL_API HANDLE KB_OpenFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags);
// The platform's read and write on a handle: *read / *written get the bytes moved.
KRCBL_API BOOL KB_ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read);
KRCBL_API BOOL KB_WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written);
KRCBL_API BOOL KB_CloseFile(HANDLE file);
// Creates the folder and its missing parents; 1 also when it already exists.
KRCBL_API BOOL KB_CreateDirectory(LPCWSTR path);
// 1 when the file does not exist. force != 0 clears a read-only attribute first (0 when
// that fails); without it a read-only file is not deleted (0).
KRCBL_API BOOL KB_DeleteFile(LPCWSTR path, int force);
// Deletes (forced) every file matching "<folder>\<pattern>" and recurses into matching
// sub-folders with the same pattern; the folders stay. Stops at the first failure (0);
// otherwise the last deletion's result, 0 when nothing matched.
KRCBL_API BOOL KB_DeleteFilesInDirectory(LPCWSTR folder, LPCWSTR pattern);
// As KB_DeleteFilesInDirectory, recursing with itself, then removes the folder; the
// result is that removal's (0 at the first failed deletion before it).
KRCBL_API BOOL KB_DeleteDirectory(LPCWSTR folder, LPCWSTR pattern);
// Copies, replacing an existing destination.
KRCBL_API BOOL KB_CopyFile(LPCWSTR source, LPCWSTR destination);
// KB_CopyFile, then a forced KB_DeleteFile of the source; the last step's result.
KRCBL_API BOOL KB_MoveFile(LPCWSTR source, LPCWSTR destination);
// Size in bytes; 0 when the file cannot be opened or is a folder, -1 when its size does
// not fit a signed 32-bit value.
KRCBL_API LONG KB_GetFileSize(LPCWSTR path);
// Empties `files`, then appends "<folder>\<name>" of every file (not folder) matching the
// pattern, in the platform's order. 1 when the folder could be searched (also with no
// match), 0 when it does not exist or an argument is null.
KRCBL_API BOOL KB_GetFileListInDirectory(KBStringArray* files, LPCWSTR folder, LPCWSTR pattern);
// Everything before the last backslash ("\" for a file in the root), terminated; `out`
// needs room for the path's length plus one. 0 when the path has no backslash.
KRCBL_API BOOL KB_GetFilePathToDirPath(LPCWSTR path, WCHAR* out);
// Everything after the last backslash, terminated; `out` as above. 0 when the path has no
// backslash or is one character long.
KRCBL_API BOOL KB_GetFilePathToFileName(LPCWSTR path, WCHAR* out);
// The running executable's full path (folderOnly != 0: its folder with the trailing
// backslash), terminated, into `out` of 256 characters. 0, and `out` untouched, when there
// is no path or it would not fit.
KRCBL_API BOOL KB_GetModulePath(WCHAR* out, int folderOnly);
// The executable's file name (withoutExtension != 0: up to its first dot), terminated, into
// `out` of 256 characters; 0 as for KB_GetModulePath.
KRCBL_API BOOL KB_GetModuleName(WCHAR* out, int withoutExtension);

// ---- Memory, text and conversion -----------------------------------------------------
// Zero-filled blocks of `count` DWORDs / `count` WCHARs / `length` bytes (a count of 0
// still gives a block); null when memory runs out or a count is negative. Each is
// released with its matching KB_FreeMemory*, never implicitly; null may be passed.
KRCBL_API DWORD* KB_GetMemoryN(unsigned count);
KRCBL_API WCHAR* KB_GetMemoryS(int count);
KRCBL_API char* KB_GetMemoryC(int length);
KRCBL_API void KB_FreeMemoryN(DWORD* block);
KRCBL_API void KB_FreeMemoryS(WCHAR* block);
KRCBL_API void KB_FreeMemoryC(void* block);
// Two upper-case hexadecimal digits and a zero into `out` (3 bytes).
KRCBL_API void KB_Char2Hex(BYTE value, char* out);
// At most two digits "0"-"9", "A"-"F" from the text's start (lower case is no digit); the
// first other character ends the number, so "3f" gives 3 and "" gives 0.
KRCBL_API void KB_Hex2Char(const char* text, BYTE* out);
// 2 x length digits and a zero into `out` (2 x length + 1 bytes).
KRCBL_API void KB_CharStr2HexStr(const BYTE* bytes, char* out, int length);
// Byte i = KB_Hex2Char of the text at 2 x i for i < length; bytes past the text's end are
// 0 (nothing is read past its terminator). `out` holds `length` bytes.
KRCBL_API void KB_HexStr2CharStr(const char* text, BYTE* out, int length);
// New buffers converted from / to the system code page (949), terminated; release them
// with KB_FreeMemoryC. From 8-bit: room for 2 x length + 1 WCHARs; to 8-bit: 2 x length +
// 2 bytes. Null for a null text.
KRCBL_API WCHAR* KB_ConvAnsiToUnicode(const char* text);
KRCBL_API char* KB_ConvUnicodeToAnsi(LPCWSTR text);
// The text's leading decimal number by the C library's rules in the "C" locale (a point,
// never a comma); 0.0 when there is none. The first non-ASCII character ends the text.
KRCBL_API double KB_ttod(LPCWSTR text);
KRCBL_API float KB_ttof(LPCWSTR text);
// Swaps the bytes of every unit up to the terminator or the first unit 0xCD00, in place;
// returns the UTF-8 size of the text before the swap, terminator included (0 for null).
KRCBL_API int KB_ConvEndian(WCHAR* text);
// Replaces `parts` with the pieces between separators: "" gives one empty part, two
// separators in a row an empty part between them. An empty separator gives the whole text.
KRCBL_API BOOL KB_ConvSeparateStrToStringArray(KBStringArray* parts, LPCWSTR text, LPCWSTR separator);
// Replaces *text with the parts joined by the separator (none after the last).
KRCBL_API BOOL KB_ConvStringArrayToSeparateStr(std::u16string* text, const KBStringArray* parts, LPCWSTR separator);
// 1 when the text is not empty and every unit is a decimal digit or a letter (Hangul too).
KRCBL_API BOOL KB_IsAlphaNumStr(LPCWSTR text);
// 1 when the text is not empty and every unit is "0"-"9".
KRCBL_API BOOL KB_IsDigitStr(LPCWSTR text);
// Each channel moves towards 255 by (255 - channel) / 75 x (percent's low byte x 75 / 100),
// in single precision, truncated, low 8 bits kept: 0 keeps the colour, 100 gives (nearly)
// white, more than 100 overshoots and wraps.
KRCBL_API COLORREF KB_GetFadedColor(unsigned percent, COLORREF color);

// ---- Device and system information ---------------------------------------------------
// The resolution factor every layout is multiplied by: 2 for 480x640 and 480x800 (either
// orientation), 1 for 240x320 and every other size.
KRCBL_API WORD KB_GetCurResolution(void);
// Despite its name: 1 when the screen is at least as wide as high (landscape or square),
// 0 when it is higher than wide. KB_GetCurResolution relies on exactly this.
KRCBL_API BOOL KB_IsPortrait(void);
// The screen size in pixels (null pointers are skipped); always 1.
KRCBL_API BOOL KB_GetSysMetrics(int* width, int* height);
// The screen's vertical dots per inch.
KRCBL_API int KB_GetSystemDPI(void);
// The system font size: kind 1 in hundredths of a point, kind 2 in pixels, else 0.
KRCBL_API int KB_GetSystemFontSize(int kind);
// 1 with the version numbers; 0 with all three 0 when the platform does not answer.
KRCBL_API BOOL KB_GetOSVersion(DWORD* major, DWORD* minor, DWORD* build);
// The device's OEM text / platform type, cut to 255 characters and terminated, into `out`
// of 256 characters; 0 only for a null `out`.
KRCBL_API BOOL KB_GetOEMInfo(WCHAR* out);
KRCBL_API BOOL KB_GetPlatformType(WCHAR* out);
// Free bytes for the caller and total bytes of the folder's volume, in MB (/ 1048576);
// 0 with both 0.0 when the folder does not exist.
KRCBL_API BOOL KB_GetDiskSpace(LPCWSTR folder, double* freeMB, double* totalMB);
// Empty `folders`, then list the root's storage-card folders (folders marked temporary;
// none on this platform) / those KB_IsInternalMemory accepts. 1 unless `folders` is null.
KRCBL_API BOOL KB_GetExternalMemoryPath(KBStringArray* folders);
KRCBL_API BOOL KB_GetInternalMemoryPath(KBStringArray* folders);
// 0 when the name contains "Card" or "카드" or the SD-memory folder setting cannot be read;
// else 1 when the name does not contain that folder's text.
KRCBL_API BOOL KB_IsInternalMemory(LPCWSTR folderName);
// The emulated handheld cannot be reset: always 0.
KRCBL_API BOOL KB_ResetPocketPC(void);

// ---- Encryption (AES, ECB, zero fill) ------------------------------------------------
// Every 16-byte block on its own, the last partial block filled with zero bytes; texts
// travel as 8-bit text in the system code page. Results: 0 success, 1 empty input (nothing
// changed), -1 a file cannot be opened or the key is refused, -2 nothing could be read, -3
// a write failed, -4 registry access failed or a ciphertext length is not a multiple of 16.
// A key text must be 16, 24 or 32 bytes; null or "" selects the default 16-byte key.
// Nothing is logged.
// Encrypt / decrypt the file in place: the result goes to "<path>.kst", which replaces the
// file only when complete (with the file's permissions). After any failure the file is as
// it was and no "<path>.kst" is left. Decryption cuts the zero fill of the last block.
KRCBL_API int KB_EncryptFile(LPCWSTR path, const char* key);
KRCBL_API int KB_DecryptFile(LPCWSTR path, const char* key);
// With the default key, for a file of more than 0 bytes: a negative result is passed on,
// anything else gives 0 (also for an empty or missing file).
KRCBL_API int KB_WrapEncryptFile(LPCWSTR path);
KRCBL_API int KB_WrapDecryptFile(LPCWSTR path);
// Enciphers the first *length bytes of the 8-bit text (beyond it: zero bytes) with the
// default key; writes the ciphertext and one zero byte to `out`, which holds *length + 16
// bytes, and sets *length to the ciphertext's length (*length rounded up to 16).
KRCBL_API int KB_EncryptString(LPCWSTR text, BYTE* out, int* length);
// Deciphers `length` bytes (a multiple of 16) with the default key; *text gets the
// plaintext up to its first zero byte. -4 with an empty text for any other length.
KRCBL_API int KB_DecryptString(std::u16string* text, const BYTE* cipher, int length);
// Appends the text's ciphertext to the file (created when missing, existing content stays
// in front). A failed write puts the file back as it was: 0, -1 or -3.
KRCBL_API int KB_SetStringEncryptFile(LPCWSTR text, LPCWSTR path);
// Deciphers the whole file chunk by chunk and appends each chunk's plaintext up to its
// first zero byte to *text: 0, 1 (empty file), -1, -2, or -4 for a size that is not a
// multiple of 16.
KRCBL_API int KB_GetStringEncryptFile(std::u16string* text, LPCWSTR path);
// Stores KB_EncryptString's ciphertext as the value's raw data (REG_SZ type); -4 when it
// cannot be written or would be longer than the 512 bytes KB_DecRegString reads back.
KRCBL_API int KB_EncRegString(LPCWSTR text, HKEY root, LPCWSTR subKey, LPCWSTR valueName);
// Clears *text, reads at most 512 bytes of ciphertext and deciphers them; -4 when the value
// cannot be read, 0 with an empty text for an empty value, else KB_DecryptString's result.
KRCBL_API int KB_DecRegString(std::u16string* text, HKEY root, LPCWSTR subKey, LPCWSTR valueName);

#ifdef __cplusplus
}
#endif
