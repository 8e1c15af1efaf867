/*
 * Wraps ISH32, whose command entry takes its command line in the wrapper's output buffer. Command
 * copies the line into that buffer and passes the buffer.
 */
#include "archiverwrap/ZQIsh32.h"

#include <cstring>

void ZQIsh32::BindEntries()
{
    Bind(&ArchiverEntries::ishCommand);
    Bind(&ArchiverEntries::ishCommandEx);
    Bind(&ArchiverEntries::getVersion);
    Bind(&ArchiverEntries::getRunning);
    Bind(&ArchiverEntries::checkArchive);
    Bind(&ArchiverEntries::configDialog);
}

int ZQIsh32::Command(ArchiverWindow window, const std::string& commandLine)
{
    if (!IsLoaded())
        return 0;
    char* buffer = Buffer();
    // The size must stay below the buffer size so that the terminating NUL fits too. For example,
    // a 10-character line needs a buffer of at least 11 bytes.
    if (buffer == nullptr || m_entries.ishCommand == nullptr || commandLine.size() >= GetBufferSize())
        return kArchiverErrorCommand;
    std::memcpy(buffer, commandLine.c_str(), commandLine.size() + 1);
    return m_entries.ishCommand(window, buffer);
}

bool ZQIsh32::IsArchiveFile(const std::string& file)
{
    return CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQIsh32::NewInstance() const
{
    return std::make_unique<ZQIsh32>();
}
