#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/KeptCopy.h"

#include <utility>
#include <vector>

namespace {

// A broken key file would leave keys dead without a word. It is moved
// aside under a name no earlier copy holds and the shipped default takes
// its place, so the user is told once: the next start reads the default.
// The default is used in any case, even when the broken file cannot be
// moved. `notice` gets what the user is told.
bool ReplaceBrokenKeyFile(const std::string& path, const std::string& shipped, std::vector<ZQAccel>* records,
                          std::string* notice)
{
    std::string aside;
    const bool keptAside = plat::MoveAside(path, &aside) != plat::FALSE;
    if (keptAside && plat::CopyFile(shipped, path, plat::TRUE))
        plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
    const bool defaults = KeyBind::ReadRecords(shipped, records) == KeyBind::FileState::kRead;
    *notice = "キー定義ファイルが壊れているため読めませんでした。\n" + path + "\n\n";
    *notice += keptAside ? "元のファイルは " + aside + " として残しました。\n" : std::string();
    *notice += defaults ? "標準のキー定義を使います。" : "標準のキー定義も見つかりません。";
    return defaults;
}

}  // namespace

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
    return LoadKeyFile(path, GetShippedKeyFile());
}

bool CFilerDoc::LoadKeyFile(const std::string& path, const std::string& shipped)
{
    std::vector<ZQAccel> records;
    switch (KeyBind::ReadRecords(path, &records)) {
    case KeyBind::FileState::kMissing:
        return false;
    case KeyBind::FileState::kBroken:
        if (!ReplaceBrokenKeyFile(path, shipped, &records, &m_notice))
            return false;
        break;
    case KeyBind::FileState::kRead:
        break;
    }
    records.push_back({FVIRTKEY | FALT, '1', kAltOneCommand});
    records.push_back({FVIRTKEY | FALT, '2', kAltTwoCommand});
    m_table = std::make_unique<ZQAccelTable>(std::move(records));
    return true;
}

void CFilerDoc::FreeKeyTable()
{
    m_table.reset();
}

void CFilerDoc::ShowNotice()
{
    if (!m_notice.empty())
        ZQUi().MessageBox(std::exchange(m_notice, {}), kNoticeCaption, MB_OK | MB_ICONWARNING);
}
