#include "archivers/core/Session.h"

#include "platform/UnicodeApi.h"

#include <algorithm>
#include <cstring>

namespace zqarc {

bool CopyToField(const std::string& text, char* field, std::size_t size)
{
    if (size == 0)
        return text.empty();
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
    if (m_outputSize > 0)
        m_output[0] = '\0';
}

void Session::Line(const std::string& text)
{
    if (m_outputSize == 0 || m_full)
        return;
    const std::string line = text + "\n";
    const std::size_t room = m_outputSize - 1 - m_used;
    const std::size_t length = plat::Utf8PrefixLength(line, room);
    std::memcpy(m_output + m_used, line.data(), length);
    m_used += static_cast<std::uint32_t>(length);
    m_output[m_used] = '\0';
    m_full = length < line.size();
}

bool Session::Progress(ArchiverProgressState state, const std::string& name, std::uint64_t size, std::uint64_t done)
{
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
