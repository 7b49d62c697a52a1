#pragma once
// The explanations the option guide shows for each verification filter. They quote the
// default tolerances on purpose: the guide explains the idea, not the configured values.
#include <map>
#include <string>

#include "LottoTypes.h"

inline constexpr const char16_t* kOptionGuideCheckText = u"번호검증옵션 설명을 다시는 표시하지 않습니다.";

// The nine texts keyed 0 to 8.
const std::map<std::uint16_t, std::u16string>& OptionGuideTexts();
// The explanation of filter `filter`; empty when there is none.
std::u16string OptionGuideText(std::uint16_t filter);
