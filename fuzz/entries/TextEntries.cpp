// Parsers of text from outside: the code page conversion, both page parsers, the two CSV
// readers and the decryption paths.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "KRCBL.h"
#include "SettingsCatalog.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "store/DrawCsv.h"
#include "store/DrawRecords.h"
#include "store/StoreCsv.h"
#include "update/PageParser.h"

int FuzzCodePage(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = FuzzBytes(data, size);
    const std::u16string wide = platform::AnsiToWide(bytes);
    // Every character comes from at least one byte: more would mean bytes made up.
    if (wide.size() > bytes.size()) FuzzViolation("AnsiToWide gave more characters than bytes");
    (void)platform::WideToAnsi(wide);

    // The same bytes as UTF-16 text, the other way.
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    (void)platform::WideToAnsi(units);
    (void)platform::FromUtf8(platform::ToUtf8(units));
    (void)platform::FromUtf8(bytes);

    // The library's C form: the text ends at its first zero byte.
    const std::string terminated(bytes);
    if (WCHAR* converted = KB_ConvAnsiToUnicode(terminated.c_str())) KB_FreeMemoryC(converted);
    if (char* back = KB_ConvUnicodeToAnsi(units.c_str())) KB_FreeMemoryC(back);
    return 0;
}

namespace {

// The page as the download leaves it, converted the way the update converts it.
bool ConvertedPage(std::u16string_view relative, std::string_view bytes, std::u16string* text) {
    const std::u16string path = FuzzDevicePath(relative);
    FuzzWriteFile(path, bytes);
    const bool ok = ConvertPageFile(path, text);
    FuzzRemove(path);
    return ok;
}

}  // namespace

int FuzzResultPage(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (!ConvertedPage(u"Temp\\tmp.ltf", FuzzBytes(data, size), &text)) return 0;
    DrawRecord record{};
    if (ParseResultPage(text, &record)) {
        std::uint8_t bytes[kDrawRecordSize];
        SerializeDrawRecord(record, bytes);
        if (ParseDrawRecord(bytes).round != record.round)
            FuzzViolation("a parsed record does not survive its file form");
        (void)PageTextToInt(FixedText(record.tiers[0].winners));
    }
    return 0;
}

int FuzzStorePage(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte is the first-prize winner count the caller passes (up to 30).
    const int storeCount = data[0] % 31;
    std::u16string text;
    if (!ConvertedPage(u"Temp\\tmpd.ltf", FuzzBytes(data + 1, size - 1), &text)) return 0;
    DrawDetailRecord record{};
    if (ParseStorePage(text, storeCount, &record)) {
        std::uint8_t bytes[kDrawDetailRecordSize];
        SerializeDrawDetailRecord(record, bytes);
        (void)ParseDrawDetailRecord(bytes);
    }
    return 0;
}

int FuzzDrawCsv(const std::uint8_t* data, std::size_t size) {
    std::vector<DrawFacts> facts;
    std::string error;
    if (ParseDrawCsv(FuzzBytes(data, size), &facts, &error)) {
        for (const DrawFacts& f : facts) {
            (void)BuildStatisticsInfo(f);
            (void)BuildDrawRecord(f);
        }
    } else if (!facts.empty() || error.empty()) {
        FuzzViolation("a refused draw record left facts behind or gave no reason");
    }
    return 0;
}

int FuzzStoreCsv(const std::uint8_t* data, std::size_t size) {
    StoreFactsByRound stores;
    std::string error;
    if (ParseStoreCsv(FuzzBytes(data, size), &stores, &error)) {
        for (const auto& [round, list] : stores) (void)BuildDrawDetailRecord(list);
    } else if (!stores.empty() || error.empty()) {
        FuzzViolation("a refused store list left stores behind or gave no reason");
    }
    return 0;
}

int FuzzDecrypt(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    (void)KB_DecryptString(&text, data, static_cast<int>(size));

    // The same bytes as a file: read as encrypted text, then decrypted in place.
    const std::u16string path = FuzzDevicePath(u"Fuzz\\secret.bin");
    FuzzWriteFile(path, FuzzBytes(data, size));
    text.clear();
    (void)KB_GetStringEncryptFile(&text, path.c_str());
    (void)KB_DecryptFile(path.c_str(), "");
    (void)KB_WrapDecryptFile(path.c_str());
    FuzzRemove(FuzzDevicePath(u"Fuzz"));

    // And as a stored registry value (the raw bytes, as the encryption stores them), in a
    // scratch key of the program's own tree.
    const std::u16string scratch = std::u16string(setting::kRootKey) + u"\\Fuzz";
    const char16_t* kKey = scratch.c_str();
    HKEY key = nullptr;
    if (platform::RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, &key) == ERROR_SUCCESS) {
        platform::RegSetValueEx(key, u"Secret", REG_SZ, data, static_cast<DWORD>(size));
        platform::RegCloseKey(key);
        (void)KB_DecRegString(&text, HKEY_LOCAL_MACHINE, kKey, u"Secret");
    }
    return 0;
}
