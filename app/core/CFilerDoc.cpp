#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/KeptCopy.h"
#include "platform/LastError.h"
#include "platform/SettingsFile.h"

#include <utility>
#include <vector>

namespace {

/// The shipped keys, or none; `notice` ends with what the user is told
/// about them.
bool ReadShippedKeys(const std::string& shipped, std::vector<ZQAccel>* records, std::string* notice)
{
    const bool read = KeyBind::ReadRecords(shipped, records) == KeyBind::FileState::kRead;
    *notice += read ? "標準のキー定義を使います。" : "標準のキー定義も見つかりません。";
    return read;
}

// A broken key file would leave keys dead without a word. What it held is
// kept in a copy of its own and the shipped keys are written in its
// place, through a link and keeping its mode, so that the user is told
// once: the next start reads them without a word. The shipped keys are
// used in any case, also when the file cannot be kept or rewritten.
bool ReplaceBrokenKeyFile(const std::string& path, const std::string& bytes, const std::string& shipped,
                          std::vector<ZQAccel>* records, std::string* notice)
{
    *notice = "キー定義ファイルが壊れているため読めませんでした。\n" + path + "\n\n";
    // A file that cannot be rewritten stays as it is, and so needs no copy
    // (one more at every start would pile up).
    std::string kept;
    const bool replaceable = plat::CheckSettingsFileWritable(path) != plat::FALSE;
    const bool keptCopy = replaceable && plat::KeepCopy(path, bytes, &kept) != plat::FALSE;
    *notice += keptCopy ? "元のファイルは " + kept + " として残しました。\n" : std::string();
    if (!ReadShippedKeys(shipped, records, notice))
        return false;
    std::string shippedBytes;
    if (keptCopy && plat::ReadSettingsFile(shipped, &shippedBytes, KeyBind::kMaxFileSize))
        plat::WriteSettingsFile(path, shippedBytes);
    return true;
}

/// A key file that cannot be read at all (missing, not a file, not the
/// user's to read) is left as it is: the shipped keys stand in for it.
bool StandInForUnreadable(const std::string& path, const std::string& shipped, std::vector<ZQAccel>* records,
                          std::string* notice)
{
    *notice = "キー定義ファイルを読めません。\n" + path + "\n" + plat::SettingsFileErrorText(plat::GetLastError()) + "\n\n";
    return ReadShippedKeys(shipped, records, notice);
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
    m_loaded = Stamp(path);
    std::vector<ZQAccel> records;
    std::string bytes;
    if (!plat::ReadSettingsFile(path, &bytes, KeyBind::kMaxFileSize)) {
        if (!StandInForUnreadable(path, shipped, &records, &m_notice))
            return false;
    } else if (KeyBind::CheckRecords(bytes, &records) == KeyBind::FileState::kBroken) {
        if (!ReplaceBrokenKeyFile(path, bytes, shipped, &records, &m_notice))
            return false;
        // The shipped keys just written are what is loaded, not a change
        // another program made.
        m_loaded = Stamp(path);
    }
    records.push_back({FVIRTKEY | FALT, '1', kAltOneCommand});
    records.push_back({FVIRTKEY | FALT, '2', kAltTwoCommand});
    m_table = std::make_unique<ZQAccelTable>(std::move(records));
    return true;
}

bool CFilerDoc::KeyFileChanged() const
{
    return Stamp(ZQOptions::KeyFileName.Get()) != m_loaded;
}

CFilerDoc::KeyFileStamp CFilerDoc::Stamp(const std::string& path)
{
    KeyFileStamp stamp;
    stamp.path = path;
    // A link's target is what changes when the file is rewritten.
    const std::string target = plat::GetFinalPathName(path);
    const std::string looked = target.empty() ? path : target;
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    if (!plat::GetFileAttributesEx(looked, &data))
        return stamp;
    plat::GetFileIdentity(looked, &stamp.identity);
    stamp.written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return stamp;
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
