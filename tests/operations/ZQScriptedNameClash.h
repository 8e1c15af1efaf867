#pragma once
// Scripted answers to the name-clash and rename questions, for tests: each
// question takes the next queued answer (none left: IDCANCEL) and is
// recorded. Installs itself for its lifetime. Thread-safe.

#include "common/ZQWinConstants.h"
#include "workers/ZQNameClashQuestion.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ZQScriptedNameClash final : public ZQNameClashQuestion {
public:
    struct Answer {
        // Defaults to `IDOK`; only `Cancelled()` changes it.
        int id = IDOK;
        /// The clash choice, or unused for a rename.
        int choice = 0;
        int applyToAll = 0;
        /// The typed name of a rename.
        std::string name;
        /// Runs while the question is open (e.g. the user cancels the command meanwhile).
        std::function<void()> meanwhile;
    };
    /// OK with a clash choice.
    static Answer Choice(int choice, int applyToAll = 0, std::function<void()> meanwhile = {})
    {
        Answer answer;
        answer.choice = choice;
        answer.applyToAll = applyToAll;
        answer.meanwhile = std::move(meanwhile);
        return answer;
    }
    /// OK with a typed name.
    static Answer Typed(std::string name)
    {
        Answer answer;
        answer.name = std::move(name);
        return answer;
    }
    static Answer Cancelled()
    {
        Answer answer;
        answer.id = IDCANCEL;
        return answer;
    }

    struct Asked {
        std::string source;
        std::string destination;
        int moveWording = 0;
        /// A same-file question about a folder in the way.
        bool destinationIsFolder = false;
    };

    // Keeps whatever was installed before so the destructor can restore it.
    ZQScriptedNameClash() { m_previous = NameClashQuestionHook().Install(this); }
    ~ZQScriptedNameClash() override { NameClashQuestionHook().Install(m_previous); }
    ZQScriptedNameClash(const ZQScriptedNameClash&) = delete;
    ZQScriptedNameClash& operator=(const ZQScriptedNameClash&) = delete;

    void QueueFile(Answer answer) { Push(m_fileAnswers, std::move(answer)); }
    void QueueDir(Answer answer) { Push(m_dirAnswers, std::move(answer)); }
    void QueueName(Answer answer) { Push(m_nameAnswers, std::move(answer)); }

    std::vector<Asked> FileQuestions() const { return Locked(m_files); }
    std::vector<Asked> DirQuestions() const { return Locked(m_dirs); }
    std::vector<ZQRenameQuestion> NameQuestions() const { return Locked(m_names); }

    int AskSameFile(ZQSameFileQuestion& question) override
    {
        return AnswerClash(m_fileAnswers, m_files, question);
    }
    int AskSameDir(ZQSameDirQuestion& question) override { return AnswerClash(m_dirAnswers, m_dirs, question); }
    int AskNewName(ZQRenameQuestion& question) override
    {
        Answer answer;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_names.push_back(question);
            // The question is already recorded before this check, so running out of answers still
            // leaves a record of the question.
            if (m_nameAnswers.empty())
                return IDCANCEL;
            answer = std::move(m_nameAnswers.front());
            m_nameAnswers.pop_front();
        }
        // Called outside the lock because it may run for a long time, for example by waiting on
        // another thread.
        if (answer.meanwhile)
            answer.meanwhile();
        // Copied even for a cancelled answer, which leaves `newName` empty.
        question.newName = answer.name;
        return answer.id;
    }

private:
    void Push(std::deque<Answer>& queue, Answer answer)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        queue.push_back(std::move(answer));
    }

    template <class Record>
    std::vector<Record> Locked(const std::vector<Record>& records) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Returns a copy taken under the lock, so the caller never reads a vector that another
        // thread is appending to.
        return records;
    }

    template <class Question>
    int AnswerClash(std::deque<Answer>& queue, std::vector<Asked>& asked, Question& question)
    {
        Answer answer;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            bool folder = false;
            // Question types that have no `destinationIsFolder` member are recorded with `false`.
            if constexpr (requires { question.destinationIsFolder; })
                folder = question.destinationIsFolder;
            asked.push_back({question.sourcePath, question.destinationPath, question.moveWording, folder});
            // An "apply to all" choice already on the question answers `IDOK` without taking a
            // queued answer, so one queued answer can cover a whole run of clashes.
            if (question.applyToAll)
                return IDOK;
            if (queue.empty())
                return IDCANCEL;
            answer = std::move(queue.front());
            queue.pop_front();
        }
        if (answer.meanwhile)
            answer.meanwhile();
        question.choice = answer.choice;
        question.applyToAll = answer.applyToAll;
        return answer.id;
    }

    mutable std::mutex m_lock;
    ZQNameClashQuestion* m_previous = nullptr;
    std::deque<Answer> m_fileAnswers;
    std::deque<Answer> m_dirAnswers;
    std::deque<Answer> m_nameAnswers;
    std::vector<Asked> m_files;
    std::vector<Asked> m_dirs;
    std::vector<ZQRenameQuestion> m_names;
};
