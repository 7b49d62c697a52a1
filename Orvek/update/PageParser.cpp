#include "update/PageParser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/Globals.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"

namespace {

// The markup of the results page, shared by both sources.
constexpr std::u16string_view kRoundStart = u"txt_je.gif\" alt=\"제\" /> <strong>";
constexpr std::u16string_view kRoundEnd = u"</strong> <img src=\"";
constexpr std::u16string_view kDateStart = u"alt=\"회차 당첨결과\" /> (";
constexpr std::u16string_view kDateEnd = u" 추첨)</dt>";
constexpr std::u16string_view kBall = u"../images/Comm/s";
constexpr std::u16string_view kTierStart = u"<td><strong>";
constexpr std::u16string_view kRightCell = u"<td class=\"tright\">";
constexpr std::u16string_view kStoreName = u"<td class=\"tit\">";
constexpr std::u16string_view kStoreKind = u"<td class=\"tel\">";
constexpr std::u16string_view kStoreAddress = u"<td class=\"adr\">";
constexpr std::u16string_view kCellEnd = u"</td>";

static_assert(kRoundStart.size() == 31 && kRoundEnd.size() == 20 && kDateStart.size() == 18 && kDateEnd.size() == 9 &&
              kBall.size() == 16 && kTierStart.size() == 12 && kRightCell.size() == 19 && kStoreName.size() == 16 &&
              kCellEnd.size() == 5);

// The parser's current text: markers are searched from its start, and advancing makes the
// text after a marker's first occurrence the new current text.
class Cursor {
public:
    explicit Cursor(std::u16string_view text) : text_(text) {}
    bool Has(std::u16string_view marker, std::size_t* pos) const {
        *pos = text_.find(marker);
        return *pos != std::u16string_view::npos;
    }
    bool Advance(std::u16string_view marker) {
        std::size_t pos;
        if (!Has(marker, &pos)) return false;
        text_.remove_prefix(pos + marker.size());
        return true;
    }
    // Text before the marker's first occurrence; false when it is missing.
    bool Before(std::u16string_view marker, std::u16string_view* out) const {
        std::size_t pos;
        if (!Has(marker, &pos)) return false;
        *out = text_.substr(0, pos);
        return true;
    }
    // Up to n characters right after the marker's first occurrence.
    bool After(std::u16string_view marker, std::size_t n, std::u16string_view* out) const {
        std::size_t pos;
        if (!Has(marker, &pos)) return false;
        *out = text_.substr(pos + marker.size(), n);
        return true;
    }

private:
    std::u16string_view text_;
};

}  // namespace

int PageTextToInt(std::u16string_view text) {
    // Saturates one past INT_MAX, so "-2147483648" still reaches INT_MIN.
    const long long v = LeadingInteger(text, u" \t\r\n\v\f", static_cast<std::uint64_t>(INT_MAX) + 1);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

namespace {

// Room for a page of `bufferSize` bytes with its terminator; null (logged) when there is none.
char* NewPageBuffer(int bufferSize) {
    char* buffer = bufferSize > 0 ? KB_GetMemoryC(bufferSize) : nullptr;
    if (!buffer) ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", bufferSize);
    return buffer;
}

// Converts the zero-terminated page in `buffer` (from NewPageBuffer) into `text` and frees
// the buffer.
bool WidenPageBuffer(char* buffer, int bufferSize, std::u16string* text) {
    WCHAR* wide = KB_ConvAnsiToUnicode(buffer);
    KB_FreeMemoryC(buffer);
    if (!wide) {
        // Conversion needs memory of its own; without it there is no page text.
        ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", bufferSize * 2);
        return false;
    }
    text->assign(wide);
    KB_FreeMemoryC(wide);
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 변환처리가 정상적으로 종료되었습니다.\n");
    return true;
}

}  // namespace

bool ConvertPageFile(const std::u16string& path, std::u16string* text) {
    text->clear();
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 변환처리를 시작합니다.\n");
    const LONG size = KB_GetFileSize(path.c_str());
    HANDLE file = KB_OpenFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일열기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    const int bufferSize = size < 0 || size == INT_MAX ? -1 : size + 1;
    char* buffer = NewPageBuffer(bufferSize);
    if (!buffer) {
        KB_CloseFile(file);
        return false;
    }
    DWORD read = 0;
    // A short read means the file changed under us; treat it like a failed read.
    if (size > 0 && (!KB_ReadFile(file, buffer, static_cast<DWORD>(size), &read) || read != static_cast<DWORD>(size))) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일읽기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        KB_CloseFile(file);
        KB_FreeMemoryC(buffer);
        return false;
    }
    KB_CloseFile(file);
    return WidenPageBuffer(buffer, bufferSize, text);
}

bool ConvertPageBytes(std::string_view bytes, std::u16string* text) {
    text->clear();
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 변환처리를 시작합니다.\n");
    const std::size_t size = bytes.size();
    if (size >= static_cast<std::size_t>(INT_MAX)) {
        ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", -1);
        return false;
    }
    // As read from the file: the text ends at the first zero byte. Converted straight from
    // the bytes, without the copies a file's buffer needs.
    *text = platform::AnsiToWide(bytes.substr(0, std::min(size, bytes.find('\0'))));
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 변환처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool ParseResultPage(std::u16string_view page, DrawRecord* record) {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 분석처리를 시작합니다.\n");
    Cursor cur(page);
    std::u16string_view value;

    if (!cur.Advance(kRoundStart) || !cur.Before(kRoundEnd, &value)) return false;
    record->round = PageTextToInt(value);

    if (!cur.Advance(kDateStart) || !cur.Before(kDateEnd, &value)) return false;
    SetFixedText(record->date, value);

    // Six winning balls, the plus sign and the bonus ball: the plus sign's picture carries
    // no number and is skipped, so exactly seven numbers are expected among eight pictures.
    std::uint16_t numbers[7] = {};
    int taken = 0;
    for (int i = 0; i < 8; ++i) {
        if (!cur.After(kBall, 2, &value)) return false;
        const int n = PageTextToInt(value);
        if (n != 0) {
            if (taken == 7) {
                ORVEK_LOG(LOG_ERROR, u"Lotto번호 갯수가 많습니다.[%d회차 (%d/%d)]\n", record->round, taken + 1, 7);
                return false;
            }
            numbers[taken++] = static_cast<std::uint16_t>(n);
        }
        cur.Advance(kBall);
    }
    for (int i = 0; i < 6; ++i) record->numbers.numbers[i] = numbers[i];
    record->numbers.bonus = numbers[6];

    for (PrizeTier& tier : record->tiers) {
        if (!cur.After(kTierStart, 2, &value)) return false;
        SetFixedText(tier.rank, value);
        if (!cur.Advance(kRightCell)) return false;
        SetFixedText(tier.winners, cur.Before(kCellEnd, &value) ? value : std::u16string_view());
        if (!cur.Advance(kRightCell)) return false;
        SetFixedText(tier.amount, cur.Before(kCellEnd, &value) ? value : std::u16string_view());
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 분석처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool ParseStorePage(std::u16string_view page, int storeCount, DrawDetailRecord* record) {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 분석처리를 시작합니다.\n");
    Cursor cur(page);
    std::u16string_view value;
    const int count = storeCount < 0                                    ? 0
                      : storeCount > static_cast<int>(kStoreEntryCount) ? static_cast<int>(kStoreEntryCount)
                                                                        : storeCount;
    // An empty page is no store page at all (a failed or cut-off download).
    if (page.empty()) return false;
    for (int i = 0; i < count; ++i) {
        StoreEntry& e = record->entries[i];
        // The published lists are sometimes shorter than the winner count: the stores found
        // are kept, or the update would fail at that round for ever.
        if (!cur.Advance(kStoreName)) break;
        if (!cur.Before(kCellEnd, &value)) return false;
        SetFixedText(e.name, value);
        if (!cur.Advance(kStoreKind) || !cur.Before(kCellEnd, &value)) return false;
        SetFixedText(e.kind, value);
        if (!cur.Advance(kStoreAddress) || !cur.Before(kCellEnd, &value)) return false;
        SetFixedText(e.address, value);
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시데이터 분석처리가 정상적으로 종료되었습니다.\n");
    return true;
}
