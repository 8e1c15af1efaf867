/*
 * Wraps the platform's queries on attributes, identities and special entries for the engine. The
 * attribute tests treat INVALID_FILE_ATTRIBUTES as neither a directory nor a link. Sameness and
 * containment are decided by identity chains, not by comparing names. The report texts for
 * passed-over entries and for what a move could not keep are built here too.
 */
#include "operations/detail/ZQEntryChecks.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"

#include <algorithm>
#include <vector>

namespace zqoperations::detail {

plat::DWORD AttributesOf(const std::string& path)
{
    return plat::GetFileAttributes(path);
}

bool EntryExists(const std::string& path)
{
    return AttributesOf(path) != plat::INVALID_FILE_ATTRIBUTES;
}

bool IsDirectoryEntry(plat::DWORD attributes)
{
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDirectoryLink(plat::DWORD attributes)
{
    constexpr plat::DWORD kLink = plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

bool IsSameEntry(const std::string& a, const std::string& b)
{
    return plat::IsSameEntry(a, b);
}

bool IsSameFile(const std::string& source, const std::string& destination)
{
    // Two names of one existing entry are the same file, and no link check is needed.
    if (IsSameEntry(source, destination))
        return true;
    // Only a source that is a link can lead to the destination under another name.
    if (!IsLink(AttributesOf(source)))
        return false;
    std::vector<plat::FileIdentity> from;
    std::vector<plat::FileIdentity> to;
    bool sourceLeads = false;
    bool destinationExists = false;
    // Both chains must resolve to an existing entry. The first identity of each chain is compared,
    // just as LiesInside takes a chain's first identity for the folder itself.
    return plat::GetIdentityChain(source, &from, &sourceLeads) && sourceLeads &&
           plat::GetIdentityChain(destination, &to, &destinationExists) && destinationExists &&
           from.front() == to.front();
}

bool IsLink(plat::DWORD attributes)
{
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool LiesInside(const ZQPath& path, const ZQPath& dir)
{
    std::vector<plat::FileIdentity> dirChain;
    std::vector<plat::FileIdentity> pathChain;
    bool dirExists = false;
    // The path's chain is asked for without an existence flag, so a path whose last levels are
    // missing is still looked at.
    if (!plat::GetIdentityChain(dir.GetText(), &dirChain, &dirExists) || !dirExists ||
        !plat::GetIdentityChain(path.GetText(), &pathChain))
        return false;
    // Inside when dir's own identity appears anywhere in the path's chain.
    return std::find(pathChain.begin(), pathChain.end(), dirChain.front()) != pathChain.end();
}

void ClearAttributes(const std::string& path)
{
    // When the plain attribute is refused, the hidden bit is kept and the other bits are still
    // cleared.
    if (!plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL))
        plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_HIDDEN);
}

plat::DWORD SettableAttributes(plat::DWORD attributes)
{
    constexpr plat::DWORD kSettable = plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN |
                                      plat::FILE_ATTRIBUTE_SYSTEM | plat::FILE_ATTRIBUTE_ARCHIVE;
    const plat::DWORD kept = attributes & kSettable;
    // Only the four settable bits are kept. A directory with nothing but FILE_ATTRIBUTE_DIRECTORY
    // keeps none of them and gets FILE_ATTRIBUTE_NORMAL.
    return kept != 0 ? kept : plat::FILE_ATTRIBUTE_NORMAL;
}

std::string PassedOverText(plat::SpecialEntry kind)
{
    switch (kind) {
    case plat::SpecialEntry::kPipe:
        return "名前付きパイプのためスキップ";
    case plat::SpecialEntry::kSocket:
        return "ソケットのためスキップ";
    case plat::SpecialEntry::kDevice:
        return "デバイスファイルのためスキップ";
    case plat::SpecialEntry::kDanglingLink:
        return "リンク先が存在しないためスキップ";
    case plat::SpecialEntry::kNone:
        break;
    }
    // kNone has no text and gives an empty string.
    return {};
}

bool PassesOver(plat::SpecialEntry kind, plat::DWORD attributes)
{
    return kind != plat::SpecialEntry::kNone && !IsLink(attributes);
}

bool IsPassedOver(const std::string& source, plat::SpecialEntry* kind)
{
    // The failed copy's error is saved because the two queries below may overwrite it, and the
    // caller reports that error.
    const plat::DWORD error = plat::GetLastError();
    *kind = plat::GetSpecialEntry(source);
    const bool passed = PassesOver(*kind, AttributesOf(source));
    plat::SetLastError(error);
    // A kind that is not passed over is not handed back, so *kind is kNone whenever this answers
    // false.
    if (!passed)
        *kind = plat::SpecialEntry::kNone;
    return passed;
}

std::string NotKeptText(plat::DWORD lost)
{
    std::string what;
    const auto add = [&](plat::DWORD bit, const char* word) {
        if ((lost & bit) != 0)
            what += (what.empty() ? "" : "・") + std::string(word);
    };
    // Words are joined with "・" in the fixed order owner, group, extended attributes. For example,
    // lost holding only COPY_LOST_EXTENDED_ATTRIBUTES gives "拡張属性を保てませんでした".
    add(plat::COPY_LOST_OWNER, "所有者");
    add(plat::COPY_LOST_GROUP, "グループ");
    add(plat::COPY_LOST_EXTENDED_ATTRIBUTES, "拡張属性");
    return what + "を保てませんでした";
}

}  // namespace zqoperations::detail
