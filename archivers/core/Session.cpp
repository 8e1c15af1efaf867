/*
 * Collects one command's output in memory and passes progress to the host. Each Line or Done
 * records where its line starts and whether it tells of a member done. Finish uses these records
 * to choose what to keep when the caller's buffer is too small.
 */
#include "archivers/core/Session.h"

#include "platform/UnicodeApi.h"

#include <algorithm>
#include <cstring>

namespace zqarc {

bool CopyToField(const std::string& text, char* field, std::size_t size)
{
    // With no room nothing is written, and only empty text counts as copied whole.
    if (size == 0)
        return text.empty();
    // Example: size 4 and "a" followed by a three-byte character. The limit is 3 bytes, the prefix
    // stops after "a", and the answer is false.
    const std::size_t length = plat::Utf8PrefixLength(text, size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return length == text.size();
}

Session::Session(ArchiverWindow window, char* output, std::uint32_t outputSize, const HostCallbacks& callbacks,
                 bool abortsOnZero)
    : m_window(window),
      m_output(output),
      m_outputSize(output == nullptr ? 0 : outputSize),
      m_callbacks(callbacks),
      m_abortsOnZero(abortsOnZero)
{
    // A null buffer gives size 0, so nothing is ever written. Otherwise the caller sees an empty
    // string until Finish.
    if (m_outputSize > 0)
        m_output[0] = '\0';
}

void Session::Line(const std::string& text)
{
    Append(text, false);
}

void Session::Done(const std::string& text)
{
    Append(text, true);
}

void Session::Append(const std::string& text, bool done)
{
    m_lines.emplace_back(m_whole.size(), done);
    m_whole += text;
    m_whole += '\n';
}

void Session::Finish()
{
    if (m_outputSize == 0)
        return;
    if (m_whole.size() < m_outputSize) {
        std::memcpy(m_output, m_whole.c_str(), m_whole.size() + 1);
        return;
    }
    // Too much for the buffer: what went wrong comes first, then members
    // done while room is left, and a count of what was left out.
    const std::size_t reserve = 64;
    // 64 bytes are kept back for the count line, so a 100-byte buffer keeps 35 bytes of lines. A
    // line that does not fit is counted, but shorter ones after it may still go in. CopyToField
    // cuts the result if it is still too long.
    const std::size_t room = m_outputSize - 1 > reserve ? m_outputSize - 1 - reserve : 0;
    std::string kept;
    std::size_t left = 0;
    for (const bool done : {false, true}) {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].second != done)
                continue;
            const std::size_t end = i + 1 < m_lines.size() ? m_lines[i + 1].first : m_whole.size();
            const std::string_view line(m_whole.data() + m_lines[i].first, end - m_lines[i].first);
            if (kept.size() + line.size() <= room)
                kept += line;
            else
                ++left;
        }
    }
    kept += "ほか " + std::to_string(left) + " 行は省略しました\n";
    CopyToField(kept, m_output, m_outputSize);
}

bool Session::Progress(ArchiverProgressState state, const std::string& name, std::uint64_t size, std::uint64_t done)
{
    // Once cancelled, every later call answers false at once, without calling back.
    if (m_cancelled)
        return false;
    if (m_callbacks.progress == nullptr)
        return true;
    ArchiverProgressInfo info {};
    info.fileSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
    info.writeSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(done, 0xFFFFFFFFu));
    CopyToField(name, info.fileName, sizeof info.fileName);
    const std::int32_t answer = m_callbacks.progress(m_callbacks.ownerWindow, kArchiverProgressMessage, state, &info);
    m_cancelled = m_abortsOnZero ? answer == 0 : answer != 0;
    return !m_cancelled;
}

}  // namespace zqarc
