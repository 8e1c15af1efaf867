#include "archiverwrap/ZQIsh32.h"

#include <cstring>

void ZQIsh32::BindEntries()
{
    Bind("", m_ish);
    Bind("Ex", m_ishEx);
    Bind("GetVersion", m_getVersion);
    Bind("GetRunning", m_getRunning);
    Bind("CheckArchive", m_checkArchive);
    Bind("ConfigDialog", m_configDialog);
}

int ZQIsh32::Command(ArchiverWindow window, const std::string& commandLine)
{
    if (!IsLoaded())
        return 0;
    char* buffer = Buffer();
    if (buffer == nullptr || m_ish == nullptr || commandLine.size() >= GetBufferSize())
        return kArchiverErrorCommand;
    std::memcpy(buffer, commandLine.c_str(), commandLine.size() + 1);
    return m_ish(window, buffer);
}

bool ZQIsh32::IsArchiveFile(const std::string& file)
{
    return CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQIsh32::NewInstance() const
{
    return std::make_unique<ZQIsh32>();
}
