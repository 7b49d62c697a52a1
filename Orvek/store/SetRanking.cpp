#include "store/SetRanking.h"

#include "store/DrawFiles.h"

void RankAgainstDraw(const std::uint16_t (&numbers)[6], const DrawRecord& draw, int* rank, std::u16string* amount) {
    int matches = 0;
    bool bonus = false;
    for (std::uint16_t n : numbers) {
        for (std::uint16_t w : draw.numbers.numbers) matches += n == w;
        bonus = bonus || n == draw.numbers.bonus;
    }
    switch (matches) {
    case 6: *rank = 1; break;
    case 5: *rank = bonus ? 2 : 3; break;
    case 4: *rank = 4; break;
    case 3: *rank = 5; break;
    default: *rank = NoRank; break;
    }
    *amount = *rank == NoRank ? std::u16string() : FixedText(draw.tiers[*rank - 1].amount);
}

bool RankFromMatches(const std::vector<UserNumberRecord>& records, int index, int round, int* rank,
                     std::u16string* amount) {
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return false;
    DrawRecord draw;
    if (!ReadDrawRecord(round, &draw)) return false;
    RankAgainstDraw(records[static_cast<std::size_t>(index)].numbers, draw, rank, amount);
    return true;
}
