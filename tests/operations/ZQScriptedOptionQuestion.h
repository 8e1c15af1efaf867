#pragma once
// Scripted answers to the attribute and time-stamp dialogs, for tests: each
// question is recorded as it was asked and answered by a test function (none:
// IDCANCEL). Installs itself for its lifetime. Thread-safe.

#include "common/ZQWinConstants.h"
#include "operations/ZQOptionQuestion.h"

#include <functional>
#include <mutex>
#include <vector>

class ZQScriptedOptionQuestion final : public ZQOptionQuestionStandIn {
public:
    /// Fills in the answer and returns IDOK or IDCANCEL.
    std::function<int(ZQAttributesQuestion&)> attributes;
    std::function<int(ZQTimestampQuestion&)> timestamps;

    ZQScriptedOptionQuestion() { m_previous = OptionQuestionHook().Install(this); }
    ~ZQScriptedOptionQuestion() override { OptionQuestionHook().Install(m_previous); }
    ZQScriptedOptionQuestion(const ZQScriptedOptionQuestion&) = delete;
    ZQScriptedOptionQuestion& operator=(const ZQScriptedOptionQuestion&) = delete;

    std::vector<ZQAttributesQuestion> AttributeQuestions() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_attributeQuestions;
    }
    std::vector<ZQTimestampQuestion> TimestampQuestions() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_timestampQuestions;
    }

    int AskAttributes(ZQAttributesQuestion& question) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_attributeQuestions.push_back(question);
        }
        return attributes ? attributes(question) : IDCANCEL;
    }
    int AskTimestamps(ZQTimestampQuestion& question) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_timestampQuestions.push_back(question);
        }
        return timestamps ? timestamps(question) : IDCANCEL;
    }

private:
    mutable std::mutex m_lock;
    ZQOptionQuestion* m_previous = nullptr;
    std::vector<ZQAttributesQuestion> m_attributeQuestions;
    std::vector<ZQTimestampQuestion> m_timestampQuestions;
};
