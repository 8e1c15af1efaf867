#pragma once
// The result report of a command slot: a title and a text. The command's
// operation bodies extend the text while the command runs; the slot adds
// its closing line; the user-interface thread shows a copy (title and text)
// in the report dialog once the slot is idle. Thread-safe.

#include <mutex>
#include <string>

class ZQCommandReport {
public:
    /// The title of a report nobody has named yet.
    static constexpr const char* kDefaultTitle = "結果報告";

    ZQCommandReport() = default;
    ZQCommandReport(const ZQCommandReport&) = delete;
    ZQCommandReport& operator=(const ZQCommandReport&) = delete;

    void SetTitle(const std::string& title);
    std::string GetTitle() const;
    void AppendText(const std::string& text);
    /// Appends "\r\n".
    void AppendNewLine();
    std::string GetText() const;

private:
    mutable std::mutex m_lock;
    std::string m_title = kDefaultTitle;
    std::string m_text;
};
