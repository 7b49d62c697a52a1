#pragma once
// The notices of an update fetch job as the update tests list them: its texts, its steps
// and its end, in the order they came.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Job.h"

enum UpdateNotice { UpdateNoticeText = 1, UpdateNoticeStep, UpdateNoticeDone, UpdateNoticeFailure, UpdateNoticeStop };

inline UpdateNotice EndNotice(JobEnd end) {
    return end == JobEnd::Done ? UpdateNoticeDone : end == JobEnd::Stopped ? UpdateNoticeStop : UpdateNoticeFailure;
}

// A sink that hands every notice, with its text (empty for steps and ends), to Record.
class FetchNoticeSink : public JobSink {
public:
    virtual void Record(UpdateNotice notice, const std::u16string& text) = 0;

private:
    void OnJobText(int, std::u16string_view text) override { Record(UpdateNoticeText, std::u16string(text)); }
    void OnJobStep() override { Record(UpdateNoticeStep, std::u16string()); }
    void OnJobEnd(JobEnd end) override { Record(EndNotice(end), std::u16string()); }
};
