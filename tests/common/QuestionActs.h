// The notices recorded, with another session's work run as each Yes/No
// question is asked (while it is shown, before its answer): the other user
// who renames or deletes a row between the question and its delete.
#pragma once

#include <functional>
#include <vector>

#include "platform/Notice.h"

namespace vktest {

struct QuestionActs : CRecordingNoticeSink {
    std::function<void()> onQuestion;
    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        if ((type & MB_TYPEMASK) == MB_YESNO && onQuestion) onQuestion();
        return CRecordingNoticeSink::MessageBox(text, caption, type);
    }
    // act runs as the first question is asked (only then); the questions
    // are answered Yes.
    void AtFirstQuestion(std::function<void()> act, int yesAnswers = 2) {
        onQuestion = [act = std::move(act), asked = false]() mutable {
            if (asked) return;
            asked = true;
            act();
        };
        for (int i = 0; i < yesAnswers; ++i) QueueAnswer(IDYES);
    }
    // The texts of the notices, in order.
    std::vector<CString> Texts() const {
        std::vector<CString> texts;
        for (const auto& n : Notices()) texts.push_back(n.text);
        return texts;
    }
};

}  // namespace vktest
