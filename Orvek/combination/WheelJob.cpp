/*
 * Runs MakeWheel on the job's worker, turns each status the builder reports into the job's two
 * text lines, and maps the outcome to a job end.
 */
#include "combination/WheelJob.h"

#include "base/NumberText.h"

std::u16string WheelProgressText(const WheelBuildStatus& s) {
    if (!s.greedySize) return u"휠 조합중...";
    return u"휠 조합중... " + DecimalText(static_cast<long long>(s.bestSize)) + u"게임 (처음 " +
           DecimalText(static_cast<long long>(s.greedySize)) + u"게임)";
}

std::u16string WheelProgressDetail(const WheelBuildStatus& s) {
    std::u16string text = u"경과 " + DecimalText(static_cast<long long>(s.elapsed)) + u"초";
    if (s.seconds > 0) text += u" / " + DecimalText(static_cast<long long>(s.seconds)) + u"초";
    return text;
}

JobEnd WheelJob::Work() {
    // An empty status has greedySize 0, so the first line shows no counts yet.
    Text(0, WheelProgressText(WheelBuildStatus{}));
    outcome_ = MakeWheel(request_, &StopFlagOf(), [this](const WheelBuildStatus& s) {
        if (WantsText(0)) Text(0, WheelProgressText(s));
        if (WantsText(1)) Text(1, WheelProgressDetail(s));
    });
    // Tested before the sets: a refusal has none either and would otherwise read as a stop.
    if (outcome_.build.end == WheelBuildEnd::Refused) return JobEnd::Failed;
    return outcome_.build.sets.empty() ? JobEnd::Stopped : JobEnd::Done;
}
