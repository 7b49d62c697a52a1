// The notice after a draw names the round's numbers and what the sets entered for it won.
#include <gtest/gtest.h>

#include "saved/DrawNotice.h"

namespace {

DrawRecord Draw() {
    DrawRecord d{};
    d.round = 1239;
    d.numbers = StatisticsInfo{{2, 13, 18, 32, 38, 42}, 22};
    return d;
}

UserNumberRecord Set(std::initializer_list<std::uint16_t> numbers, int round, std::uint16_t rank, const char16_t* amount) {
    UserNumberRecord r{};
    std::copy(numbers.begin(), numbers.end(), r.numbers);
    r.checked = 1;
    r.round = static_cast<std::uint16_t>(round);
    r.rank = rank;
    SetFixedText(r.amount, amount);
    return r;
}

TEST(DrawNotice, NamesTheDrawAndEachOutcome) {
    const DrawRecord draw = Draw();
    const std::vector<UserNumberRecord> checked = {
        Set({2, 13, 18, 1, 3, 4}, 1239, 5, u"5,000원"),
        Set({1, 3, 4, 5, 6, 7}, 1239, NoRank, u""),
        Set({2, 5, 6, 7, 8, 9}, 1239, NoRank, u""),
        Set({2, 13, 18, 32, 38, 42}, 1238, 1, u"2,000,000,000원"),  // another round's set
        Set({3, 5, 6, 7, 8, 9}, 1239, NoRank, u""),
        Set({4, 5, 6, 7, 8, 9}, 1239, NoRank, u""),
    };
    UserNumberRecord unusable{};  // only marked unusable: not compared
    unusable.unusable = 1;
    std::vector<UserNumberRecord> all = checked;
    all.push_back(unusable);

    const DrawNoticeText n = BuildDrawNotice(draw, all);
    EXPECT_EQ(n.summary, u"1239회 2 13 18 32 38 42 + 22");
    EXPECT_EQ(n.body, u"저장한 5게임: 5등 1 (5,000원), 미당첨 4 · 최고 3개 일치");
    EXPECT_EQ(n.Line(), u"1239회 2 13 18 32 38 42 + 22 · 저장한 5게임: 5등 1 (5,000원), 미당첨 4 · 최고 3개 일치");
    EXPECT_EQ(n.bestMatches, 3);

    // Several winners of one rank add up; no set at all says so.
    const DrawNoticeText two = BuildDrawNotice(draw, {Set({2, 13, 18, 1, 3, 4}, 1239, 5, u"5,000원"),
                                                      Set({2, 13, 18, 32, 3, 4}, 1239, 4, u"50,000원"),
                                                      Set({2, 13, 32, 1, 3, 4}, 1239, 5, u"5,000원")});
    EXPECT_EQ(two.body, u"저장한 3게임: 4등 1 (50,000원), 5등 2 (10,000원) · 최고 4개 일치");
    EXPECT_EQ(BuildDrawNotice(draw, {}).body, u"저장한 게임 없음");
}

}  // namespace
