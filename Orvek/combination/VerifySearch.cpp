#include "combination/VerifySearch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Globals.h"
#include "base/TextKit.h"

std::size_t FormatVerifyStatus(const NumberArray& set, char16_t* out) {
    static constexpr char16_t kPrefix[] = u"검증번호 :   ";
    std::size_t n = 0;
    for (const char16_t* p = kPrefix; *p; ++p) out[n++] = *p;
    for (std::size_t i = 0; i < 6 && i < set.size(); ++i) {
        if (i) out[n++] = u' ';
        n += PutTwoDigits(set[i], out + n);
    }
    out[n] = 0;
    return n;
}

VerifySearch::VerifySearch(std::vector<StatisticsInfo>& history, const FilterSwitches& switches, JobSink* sink)
    : switches_(switches), sink_(sink) {
    filter_.SetStatisticsInfo(history.data());
    filter_.SetMaxRound(static_cast<int>(history.size()));
    filter_.SetIncludeBonusNumber(0);
    filter_.InitVerifyFilterCommonData();
    for (int i = 0; i < kVerifyFilterCount; ++i)
        if (switches_[i] == 1) wanted_ |= 1u << i;
    for (int i = 0; i < 8; ++i)
        if ((wanted_ >> i) & 1) resultLanes_[i / 4] |= std::uint64_t(0xFFFF) << (16 * (i % 4));
    candidate_.reserve(8);
}

void VerifySearch::DrawIntoList() {
    while (candidate_.size() < 6) {
        const auto r = static_cast<std::uint16_t>(rand_.Next() % 45 + 1);
        if ((excluded_ >> r) & 1) continue;
        if (std::find(candidate_.begin(), candidate_.end(), r) == candidate_.end()) candidate_.push_back(r);
    }
}

bool VerifySearch::PicksMask(const NumberArray& picks, std::uint64_t* mask) {
    std::uint64_t m = 0;
    for (std::uint16_t p : picks) {
        if (p >= 64 || (m >> p) & 1) return false;
        m |= std::uint64_t(1) << p;
    }
    *mask = m;
    return true;
}

bool VerifySearch::DrawCandidate(const NumberArray& picks) {
    sortPending_ = false;
    if (picks.size() > 6) return false;  // never exactly six
    // The set as a bit mask: a drawn number is new when its bit is clear. Draw order is
    // kept in the list for the log line and the unsorted candidate.
    std::uint64_t mask = 0;
    const bool asMask = PicksMask(picks, &mask);
    if (asMask) {
        if (candidate_.size() != 6) candidate_.resize(6);  // within the reserved capacity
        std::uint16_t* out = candidate_.data();
        std::size_t n = picks.size();
        std::copy(picks.begin(), picks.end(), out);
        std::uint64_t taken = mask | excluded_;
        while (n < 6) {
            const unsigned r = static_cast<unsigned>(rand_.Next()) % 45 + 1;
            const std::uint64_t bit = std::uint64_t(1) << r;
            if (!(taken & bit)) {
                taken |= bit;
                mask |= bit;
                out[n++] = static_cast<std::uint16_t>(r);
            }
        }
        candidateMask_ = mask;
    } else {
        candidateMask_ = 0;
        candidate_.assign(picks.begin(), picks.end());
        DrawIntoList();
    }
    // Checked here so a silent log costs one mask test per candidate.
    if (g_logSettings.level & LOG_PROGRESS) {
        const NumberArray& c = candidate_;
        ORVEK_LOG(LOG_PROGRESS, u"6개의 번호를 검출했습니다.(%d, %d, %d, %d, %d, %d)\n", int(c[0]), int(c[1]),
                  int(c[2]), int(c[3]), int(c[4]), int(c[5]));
    }
    return true;
}

void VerifySearch::SortCandidate() {
    sortPending_ = false;
    if (candidateMask_ == 0) {
        std::sort(candidate_.begin(), candidate_.end());
        return;
    }
    // Distinct numbers below 64: their bits, lowest first, are the sorted set.
    std::uint64_t m = candidateMask_;
    std::uint16_t* out = candidate_.data();
    for (int i = 0; i < 6; ++i) {
        out[i] = static_cast<std::uint16_t>(__builtin_ctzll(m));
        m &= m - 1;
    }
}

void VerifySearch::ShowSet(const NumberArray& set) {
    if (!sink_ || set.size() != 6) return;
    char16_t text[64];
    const std::size_t n = FormatVerifyStatus(set, text);
    sink_->OnJobText(kVerifyStatusLine, std::u16string_view(text, n));
}

bool VerifySearch::StoreResults(unsigned passed, NumberArray* results) const {
    // Overwritten in place: after the first candidate this never allocates.
    if (results->size() != kVerifyFilterCount) results->resize(kVerifyFilterCount);
    std::uint16_t* out = results->data();
    // 0 off, 1 failed, 2 passed: (1 + pass bit) in the lanes of the switched-on filters.
    static constexpr auto kCodes = [] {
        std::array<std::uint64_t, 16> codes{};
        for (unsigned p = 0; p < 16; ++p)
            for (int i = 0; i < 4; ++i) codes[p] |= std::uint64_t(1 + ((p >> i) & 1)) << (16 * i);
        return codes;
    }();
    const std::uint64_t low = kCodes[passed & 15] & resultLanes_[0];
    const std::uint64_t high = kCodes[(passed >> 4) & 15] & resultLanes_[1];
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &high, sizeof high);
    out[8] = static_cast<std::uint16_t>(((wanted_ >> 8) & 1) * (1 + ((passed >> 8) & 1)));
    return (passed & wanted_) == wanted_;
}

bool VerifySearch::ApplyFilters(NumberArray& set, NumberArray* results) {
    if (sink_)
        for (int i = 0; i < kVerifyFilterCount; ++i)
            if ((wanted_ >> i) & 1) sink_->OnJobText(kVerifyOptionLine, kVerifyFilterNames[i]);
    filter_.SetSelectedLottoNum(&set);
    return StoreResults(filter_.VerifyFilters(wanted_), results);
}

VerifySearch::Outcome VerifySearch::NextCandidate(const NumberArray& picks, NumberArray* results) {
    std::uint64_t mask;
    if (!(g_logSettings.level & LOG_PROGRESS) && picks.size() <= 6 && PicksMask(picks, &mask)) {
        // Nothing logs the draw order: the mask alone is the candidate, and the list is
        // written only when someone looks at it.
        // Excluded numbers count as taken, so they are never drawn.
        std::uint64_t taken = mask | excluded_;
        for (int n = static_cast<int>(picks.size()); n < 6;) {
            const std::uint64_t bit = std::uint64_t(1) << (static_cast<unsigned>(rand_.Next()) % 45 + 1);
            n += (taken & bit) == 0;
            taken |= bit;
        }
        candidateMask_ = (taken & ~excluded_) | mask;
        if (candidate_.size() != 6) candidate_.resize(6);  // within the reserved capacity
    } else if (!DrawCandidate(picks)) {
        return Outcome::DrawFailed;
    }
    sortPending_ = true;
    if (sink_ && sink_->WantsJobText(kVerifyStatusLine)) {
        SortCandidate();
        ShowSet(candidate_);
        // All filters run in one pass; the option line names the last switched-on one,
        // and is sent again only when that changes.
        const int last = wanted_ ? 31 - __builtin_clz(wanted_) : -1;
        if (last >= 0 && last != lastOptionFilter_) {
            lastOptionFilter_ = last;
            sink_->OnJobText(kVerifyOptionLine, kVerifyFilterNames[last]);
        }
    }
    unsigned passed;
    if (candidateMask_) {
        passed = filter_.VerifyFilterMask(candidateMask_, wanted_);
    } else {
        SortCandidate();
        filter_.SetSelectedLottoNum(&candidate_);
        passed = filter_.VerifyFilters(wanted_);
    }
    return StoreResults(passed, results) ? Outcome::Passed : Outcome::Rejected;
}
