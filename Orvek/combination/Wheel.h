#pragma once
// A wheel: a few sets of six drawn from a pool of more numbers, with a guarantee "t if m":
// whenever at least m of the six drawn numbers lie in the pool, some set of the wheel holds
// at least t of them. t = m is the plain covering (every t numbers of the pool lie together
// in some set). Keys are numbers every set holds. The builder (WheelBuilder) finds the sets,
// the checker (WheelCheck) proves the guarantee over every case; the wheel screen and
// orvek-cli "wheel" show what these texts say.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bit n: number n (1 to 45).
using NumberMask = std::uint64_t;

constexpr int kWheelMinPool = 7;
constexpr int kWheelMaxPool = 30;
constexpr int kWheelWholeGame = 45;  // all 45 numbers: the only pool above kWheelMaxPool
constexpr NumberMask kAllNumbersMask = ((NumberMask(1) << 46) - 1) & ~NumberMask(1);

struct WheelGuarantee {
    int t = 3;  // numbers matched by the best set
    int m = 3;  // drawn numbers that lie in the pool
    bool operator==(const WheelGuarantee&) const = default;
};

struct WheelSpec {
    NumberMask pool = 0;
    WheelGuarantee guarantee;
    NumberMask keys = 0;  // within the pool; every set holds them
};

// The pool as the wheel screen picks it: a tap takes a number in or out of the pool, a
// hold makes a number of the pool a key (or a key a plain number again).
struct WheelPicks {
    NumberMask pool = 0;
    NumberMask keys = 0;
    void Tap(int number);
    void Hold(int number);
    void Clear() { pool = keys = 0; }
};

// "1-12", "3,7,11-20": numbers 1-45 and ranges a-b (a <= b) joined by commas; every number
// at most once. False for anything else.
bool ParseNumberList(std::string_view text, NumberMask* mask);
// "T/M" with 1 <= T <= M <= 6.
bool ParseGuarantee(std::string_view text, WheelGuarantee* guarantee);

// The guarantee in words: "6개 중 4개 맞으면 최소 3개 맞는 게임 보장".
std::u16string GuaranteeText(const WheelGuarantee& guarantee);
// The guarantees the screen offers, plain coverings first within each m: m from 3 to 6,
// t from 2 to m.
std::vector<WheelGuarantee> WheelGuaranteeChoices();
// The same words read back (a checked file may carry the line); false if it is not one.
bool ParseGuaranteeText(std::u16string_view text, WheelGuarantee* guarantee);

// Empty when the spec can be built and proved, else the reason in Korean.
std::u16string WheelSpecError(const WheelSpec& spec);

int NumberCount(NumberMask mask);
// "01 02 03 04 05 06": the numbers of a mask ascending, two digits, by spaces.
std::u16string NumberMaskText(NumberMask mask);
// The numbers of a mask, ascending.
std::vector<int> MaskNumbers(NumberMask mask);

// 8145060 -> "8,145,060".
std::u16string GroupedText(std::uint64_t value);

// What a wheel costs: 1,000원 a set. "15,000원 (15게임)".
std::int64_t WheelPrice(std::size_t sets);
std::u16string WheelPriceText(std::size_t sets);

// A list of sets as a user brings it (orvek-cli "wheel --check", an exported CSV): every
// line of nothing but six different numbers 1-45 (separated by blanks, commas or tabs) is
// a set; a line holding the guarantee in words gives the guarantee, a line starting with
// "번호풀" the pool and one with "고정수" the keys; other lines are skipped.
inline constexpr const char16_t* kWheelPoolLabel = u"번호풀";
inline constexpr const char16_t* kWheelKeysLabel = u"고정수";
struct WheelFile {
    std::vector<NumberMask> sets;
    bool hasGuarantee = false;
    WheelGuarantee guarantee;
    bool hasPool = false;
    NumberMask pool = 0;
    NumberMask keys = 0;
    NumberMask numbers = 0;  // every number of the sets
    std::vector<int> badLines;  // 1-based: lines of numbers that are not a set of six
};
WheelFile ParseWheelFile(std::string_view utf8Text);

// The CSV the wheel screen exports: a header, one set a row, then the guarantee and pool
// rows, which ParseWheelFile reads back.
std::string WheelCsv(const WheelSpec& spec, const std::vector<NumberMask>& sets);
