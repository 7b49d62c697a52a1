/*
 * Turns the newest round's stored record and the stored lucky number into a list of image blits,
 * and maps points on that picture back to tap areas. Layout tables hold unscaled units, and both
 * drawing and hit-testing multiply them by the factor f, so the two stay aligned.
 * RefreshMainScreen fills the data that BuildMainScreenBlits reads. GenerateLuckyNumber writes its
 * set to the settings and leaves that data alone, so a new number reaches the picture only after
 * another refresh.
 */
#include "app/MainScreen.h"

#include "KRCBL.h"
#include "app/SkinArchive.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "base/TextKit.h"
#include "store/DrawFiles.h"

namespace {

constexpr const char16_t* kReadFailed = kLogRegReadFailed;

int ToInt(const std::u16string& text) {
    // Decimal conversion as the C library does it.
    return static_cast<int>(LeadingInteger(text, u" \t", 0x7FFFFFFF));
}

}  // namespace

MainHitArea ScaledHitArea(int index, int f, const MainLayout& layout) {
    const MainHitArea& a = layout.areas[index];
    return {a.left * f, a.top * f, a.right * f, a.bottom * f};
}

int MainPictureLeft(int clientWidth, int f, const MainLayout& layout) {
    // With a 240-unit layout at f = 1, a client 321 wide has 81 spare and gives 40; the odd pixel
    // stays on the right.
    const int spare = clientWidth - layout.width * f;
    return spare > 0 ? spare / 2 : 0;
}

int MainHitTest(int x, int y, int f, const MainLayout& layout) {
    for (int i = 0; i < kMainAreaCount; ++i) {
        MainHitArea a = ScaledHitArea(i, f, layout);
        // Edges belong to no area: in portrait at f = 1, y = 100 is both the bottom of area 1 and
        // the top of area 2, so it yields -1.
        if (a.left < x && x < a.right && a.top < y && y < a.bottom) return i;
    }
    return -1;
}

bool ReadLuckyNumber(LuckyNumbers* numbers) {
    std::u16string text;
    if (!TryReadRegText(setting::kLuckyNumber, &text)) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, setting::kLuckyNumber.name);
        return false;
    }
    KBStringArray parts;
    KB_ConvSeparateStrToStringArray(&parts, text.c_str(), u",");
    if (parts.size() != 6) return false;
    // Values are not range-checked here; addBall later skips those outside 1 to 45.
    for (int i = 0; i < 6; ++i) (*numbers)[i] = static_cast<std::uint16_t>(ToInt(parts[i]));
    return true;
}

std::u16string FormatLuckyNumber(const NumberArray& set) {
    if (set.size() != 6) return {};
    return FormatText("%02d,%02d,%02d,%02d,%02d,%02d", set[0], set[1], set[2], set[3], set[4], set[5]);
}

bool StoreLuckyNumber(const NumberArray& set) { return WriteRegText(setting::kLuckyNumber, FormatLuckyNumber(set)); }

LuckyNumberResult GenerateLuckyNumber(VerifyFrontEnd& frontEnd, VerifyOutcome* outcome) {
    VerifyRequest request;
    request.mode = kVerifyModeGenerate;
    VerifyOutcome run = RunVerification(request, frontEnd);
    LuckyNumberResult result;
    switch (run.status) {
    case VerifyStatus::Done:
        result = StoreLuckyNumber(run.set) ? LuckyNumberResult::Stored : LuckyNumberResult::WriteFailed;
        break;
    case VerifyStatus::NoHistory: result = LuckyNumberResult::NoHistory; break;
    case VerifyStatus::TimedOut: result = LuckyNumberResult::TimedOut; break;
    default: result = LuckyNumberResult::NotFinished; break;
    }
    // Moved last because the switch still needs run.status and run.set; the caller gets the
    // outcome whatever the status.
    if (outcome) *outcome = std::move(run);
    return result;
}

bool RefreshMainScreen(MainScreenData* data) {
    int round = 0;
    if (!ReadCurrentRound(&round)) return false;
    if (!ReadDrawRecord(round, &data->record)) return false;
    return ReadLuckyNumber(&data->lucky);
}

std::vector<SkinBlit> BuildMainScreenBlits(const MainScreenData& data, int pressedArea, int f, const MainLayout& L) {
    std::vector<SkinBlit> out;
    const int ball = 30 * f;
    out.push_back({L.background, -1, 0, 0, L.width * f, L.height * f, 0, 0});

    auto addBall = [&](int n, int x, int y) {
        if (n < 1 || n > 45) return;
        // The ball sheet holds ten balls per row: number 23 at f = 1 is column 2, row 2, so its
        // source is (60, 60).
        out.push_back({SkinBall, SkinBallMask, ((n - 1) % 10) * ball, ((n - 1) / 10) * ball, ball, ball, x * f, y * f});
    };
    const StatisticsInfo& drawn = data.record.numbers;
    for (int i = 0; i < 6; ++i) addBall(drawn.numbers[i], L.winX + 30 * i, L.winY);
    addBall(drawn.bonus, L.bonusX, L.winY);
    for (int i = 0; i < 6; ++i) {
        // A zero ends the whole row, while another undrawable value only leaves its own gap.
        if (data.lucky[i] == 0) break;
        addBall(data.lucky[i], L.luckyX + 30 * i, L.luckyY);
    }

    // The digit strips run 1 to 9, then 0: '7' starts at 60 and '0' at 90.
    auto digitX = [](char16_t c) { return c == u'0' ? 90 : 10 * (c - u'1'); };
    if (data.record.round > 0) {
        const std::string decimal = std::to_string(data.record.round);
        const std::u16string digits(decimal.begin(), decimal.end());
        for (std::size_t i = 0; i < digits.size(); ++i)
            out.push_back({SkinRoundDigits, SkinRoundDigitsMask, digitX(digits[i]) * f, 0, 10 * f, 14 * f,
                           (L.roundX + 10 * static_cast<int>(i)) * f, L.roundY * f});
    }

    for (int t = 0; t < 3; ++t) {
        const char16_t* amount = data.record.tiers[t].amount;
        // The cap of 20 ends the scan even when no zero is found.
        std::size_t length = 0;
        while (length < 20 && amount[length]) ++length;
        // Glyphs are placed from the last digit leftwards to right-align the amount. For 1,234
        // plus its currency character, with the edge at 125, the digits 4, 3, 2 land at 115, 105,
        // 95, the comma at 91 and the 1 at 81.
        int right = L.amountRight;
        // the last character is the currency word of the results page; it is not drawn
        for (std::size_t k = length >= 1 ? length - 1 : 0; k-- > 0;) {
            char16_t c = amount[k];
            if (c >= u'0' && c <= u'9') {
                right -= 10;
                out.push_back({SkinAmountDigits, SkinAmountDigitsMask, digitX(c) * f, 0, 10 * f, 14 * f, right * f,
                               L.tierY[t] * f});
            } else if (c == u',') {
                right -= 4;
                out.push_back(
                    {SkinAmountDigits, SkinAmountDigitsMask, 100 * f, 0, 4 * f, 14 * f, right * f, L.tierY[t] * f});
            }
        }
    }

    // Added last so it covers the background; -1, as MainHitTest returns for a miss, adds nothing.
    if (pressedArea >= 0 && pressedArea < kMainAreaCount) {
        const MainHitArea& a = L.areas[pressedArea];
        out.push_back({L.firstPressed + pressedArea, -1, 0, 0, L.pressed[pressedArea].width * f,
                       L.pressed[pressedArea].height * f, a.left * f, a.top * f});
    }
    return out;
}
