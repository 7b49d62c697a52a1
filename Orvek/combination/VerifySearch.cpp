#include "combination/VerifySearch.h"

#include <algorithm>

#include "app/Globals.h"

namespace {

// "%02d" of a 16-bit number into out; returns the units written.
std::size_t PutTwoDigits(unsigned v, char16_t* out) {
    char16_t tmp[6];
    std::size_t n = 0;
    do {
        tmp[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (n < 2) tmp[n++] = u'0';
    for (std::size_t i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

}  // namespace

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

VerifySearch::VerifySearch(std::vector<StatisticsInfo>& history, const FilterSwitches& switches,
                           VerifyNoticeSink* sink)
    : switches_(switches), sink_(sink) {
    filter_.SetStatisticsInfo(history.data());
    filter_.SetMaxRound(static_cast<int>(history.size()));
    filter_.SetIncludeBonusNumber(0);
    filter_.InitVerifyFilterCommonData();
    candidate_.reserve(8);
}

bool VerifySearch::DrawCandidate(const NumberArray& picks) {
    if (picks.size() > 6) return false;  // never exactly six
    candidate_.assign(picks.begin(), picks.end());
    while (candidate_.size() < 6) {
        const auto r = static_cast<std::uint16_t>(rand_.Next() % 45 + 1);
        if (std::find(candidate_.begin(), candidate_.end(), r) == candidate_.end()) candidate_.push_back(r);
    }
    // Checked here so a silent log costs one mask test per candidate.
    if (g_logSettings.level & LOG_PROGRESS) {
        const NumberArray& c = candidate_;
        ORVEK_LOG(LOG_PROGRESS, u"6개의 번호를 검출했습니다.(%d, %d, %d, %d, %d, %d)\n", int(c[0]), int(c[1]),
                  int(c[2]), int(c[3]), int(c[4]), int(c[5]));
    }
    return true;
}

void VerifySearch::SortCandidate() { std::sort(candidate_.begin(), candidate_.end()); }

void VerifySearch::ShowSet(const NumberArray& set) {
    if (!sink_ || set.size() != 6) return;
    char16_t text[64];
    const std::size_t n = FormatVerifyStatus(set, text);
    sink_->OnStatusText(std::u16string_view(text, n));
}

bool VerifySearch::ApplyFilters(NumberArray& set, NumberArray* results) {
    filter_.SetSelectedLottoNum(&set);
    // Overwritten in place: after the first candidate this never allocates.
    results->resize(kVerifyFilterCount);
    std::uint16_t* out = results->data();
    bool passed = true;
    // Straight calls in filter order; every switched-on filter runs, also after a failure.
    auto apply = [&](int i, auto predicate) {
        if (switches_[i] != 1) {
            out[i] = VerifyNotVerified;
            return;
        }
        if (sink_) sink_->OnOptionText(i, kVerifyFilterNames[i]);
        const bool ok = predicate() != 0;
        out[i] = static_cast<std::uint16_t>(VerifyFailed + ok);  // 1 failed, 2 passed
        passed &= ok;
    };
    CLottoNumberVerifyFilter& f = filter_;
    apply(0, [&] { return f.IsSelectNumberInAverageRangeAddingUpAllNumber(); });
    apply(1, [&] { return f.IsCollectIntervalSelectNumber(); });
    apply(2, [&] { return f.IsAddingUpNumberOfLastCiphersInCollectRange(); });
    apply(3, [&] { return f.IsCollectOddEvenRatio(); });
    apply(4, [&] { return f.IsOldWinnerNumber(); });
    apply(5, [&] { return f.IsCollectRangeNearByNumber(); });
    apply(6, [&] { return f.IsCollectRangeCarryoverNumber(); });
    apply(7, [&] { return f.IsMaxMinNumberInCollectRange(); });
    apply(8, [&] { return f.IsSameNumberOfLastCiphersInCollectRange(); });
    return passed;
}

VerifySearch::Outcome VerifySearch::NextCandidate(const NumberArray& picks, NumberArray* results) {
    if (!DrawCandidate(picks)) return Outcome::DrawFailed;
    SortCandidate();
    ShowSet(candidate_);
    return ApplyFilters(candidate_, results) ? Outcome::Passed : Outcome::Rejected;
}
