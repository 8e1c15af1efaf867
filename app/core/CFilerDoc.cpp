#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"

#include <optional>
#include <vector>

bool CFilerDoc::OnNewDocument()
{
    LoadKeyFile();
    return true;
}

void CFilerDoc::OnCloseDocument()
{
    FreeKeyTable();
}

bool CFilerDoc::LoadKeyFile()
{
    return LoadKeyFile(ZQOptions::KeyFileName.Get());
}

bool CFilerDoc::LoadKeyFile(const std::string& path)
{
    std::optional<std::vector<ZQAccel>> records = KeyBind::ReadRecords(path);
    if (!records)
        return false;
    records->push_back({FVIRTKEY | FALT, '1', kAltOneCommand});
    records->push_back({FVIRTKEY | FALT, '2', kAltTwoCommand});
    m_table = std::make_unique<ZQAccelTable>(std::move(*records));
    return true;
}

void CFilerDoc::FreeKeyTable()
{
    m_table.reset();
}
