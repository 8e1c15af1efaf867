/*
 * Builds and parses the bytes of shortcut files. Encode writes a fixed header from Header (the
 * target's attributes, times and size), then a link-information block from LocalLinkInfo or
 * NetworkLinkInfo, then counted UTF-16 strings and a closing zero word. Decode walks the same
 * layout through the bounds-checking Reader: it skips any item-ID list, hands the link-information
 * block to LinkInfoTarget, and reads up to five counted strings. Save and Load wrap Encode and
 * Decode in file I/O and keep the four member fields in step with the last shortcut saved or
 * loaded.
 */
#include "shell/ZQShellLink.h"

#include "common/ZQFileUtil.h"
#include "common/text/ZQCodec.h"
#include "platform/FileApi.h"
#include "platform/UnicodeApi.h"

#include <array>
#include <cstdint>
#include <optional>

using plat::Utf16LeToUtf8;
using plat::Utf8ToUtf16Le;

namespace {

// Written as the first word, and Decode accepts only this exact value; the 76 bytes are exactly
// the words Header appends.
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<std::uint8_t, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Link flags.
constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
constexpr std::uint32_t kHasName = 0x4;
constexpr std::uint32_t kHasRelativePath = 0x8;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
// Encode always sets this because PutStringData writes UTF-16, and with it set Decode reads each
// counted string as two bytes per unit.
constexpr std::uint32_t kIsUnicode = 0x80;

// Link information.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x2;
/// A header this long carries the offsets of the UTF-16 paths.
constexpr std::uint32_t kLinkInfoHeaderWithUnicode = 0x24;
// The smallest link-information header LinkInfoTarget accepts; at this size InfoString never
// consults the UTF-16 offsets, because 28 < 28 + 4.
constexpr std::uint32_t kLinkInfoHeaderPlain = 0x1C;
// Written as the share-name offset, so the name follows the record's five words directly;
// NetworkName treats a larger offset as a header that also holds a UTF-16 name offset at 20.
constexpr std::uint32_t kNetworkLinkHeaderPlain = 0x14;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kShowNormal = 1;

// Writing.

void Put16(std::string& out, std::uint32_t value)
{
    // Low byte first (little-endian); Put32 builds on this by writing its low half before its high
    // half.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put64(std::string& out, const plat::FILETIME& time)
{
    Put32(out, time.dwLowDateTime);
    Put32(out, time.dwHighDateTime);
}

// Overwrites a word that is already present, so `at + 4` must not exceed the string's length;
// callers pre-size the header or append the word first.
void Set32(std::string& out, std::size_t at, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutStringData(std::string& out, const std::string& text)
{
    const std::string units = Utf8ToUtf16Le(text);
    // The count is in UTF-16 units, not bytes, and no terminator follows: "aあ" becomes count 2 and
    // 4 bytes, matching Decode's count * unitSize.
    Put16(out, static_cast<std::uint32_t>(units.size() / 2));
    out += units;
}

std::string Header(const ZQPath& target, std::uint32_t flags)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data{};
    // When the target's attributes cannot be read, the attribute, time and size words are all
    // written as zero rather than failing.
    if (!plat::GetFileAttributesEx(target, &data))
        data = {};
    std::string out;
    Put32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
    Put32(out, flags);
    Put32(out, data.dwFileAttributes);
    Put64(out, data.ftCreationTime);
    Put64(out, data.ftLastAccessTime);
    Put64(out, data.ftLastWriteTime);
    // Only the low 32 bits of the target's size fit the header.
    Put32(out, data.nFileSizeLow);
    Put32(out, 0);  // icon index
    Put32(out, kShowNormal);
    Put16(out, 0);  // hot key
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    return out;
}

/// Appends `text` with its terminator and sets the offset word at `offsetAt`.
void PutPathField(std::string& info, std::size_t offsetAt, const std::string& text, bool wide)
{
    // The offset is counted from the block's first byte, because `info` starts at that byte;
    // fields are laid out in call order.
    Set32(info, offsetAt, info.size());
    if (wide) {
        info += Utf8ToUtf16Le(text);
        info.append(2, '\0');
    } else {
        info += text;
        info += '\0';
    }
}

// The link information of a local target: its volume and its whole path
// as the local base path, with an empty common suffix.
std::string LocalLinkInfo(const std::string& path)
{
    // Pre-sized to the full header of zeros so that Set32 can patch the offset words at 4 to 32;
    // an offset left at zero, such as the network one at 20, means absent.
    std::string info(kLinkInfoHeaderWithUnicode, '\0');
    Set32(info, 4, kLinkInfoHeaderWithUnicode);
    Set32(info, 8, kVolumeIdAndLocalBasePath);
    // The volume record starts right after the 0x24-byte header.
    Set32(info, 12, info.size());
    // The record is 0x11 bytes, four words plus one empty label byte, and its label offset of 0x10
    // points at that byte.
    Put32(info, 0x11);  // the volume record: size, drive type, serial, label offset, empty label
    Put32(info, kDriveFixed);
    Put32(info, 0);
    Put32(info, 0x10);
    info += '\0';
    // Each string is written in the system code page and again in UTF-16: the narrow base and
    // suffix offsets sit at 16 and 24, the wide ones at 28 and 32.
    PutPathField(info, 16, path, false);
    PutPathField(info, 24, "", false);
    PutPathField(info, 28, path, true);
    PutPathField(info, 32, "", true);
    // The total size is patched last, once every field has been appended.
    Set32(info, 0, info.size());
    return info;
}

// The link information of a network target: the share, and the path
// below it as the common suffix.
std::string NetworkLinkInfo(const ZQPath& target)
{
    const std::string share = target.GetRoot();
    // The suffix is whatever follows the root text, less one leading backslash; reading restores
    // the separator through ZQPath::Join. std::min guards against a root longer than the text.
    std::string suffix = target.GetText().substr(std::min(share.size(), target.GetText().size()));
    if (!suffix.empty() && suffix.front() == '\\')
        suffix.erase(0, 1);
    std::string info(kLinkInfoHeaderWithUnicode, '\0');
    Set32(info, 4, kLinkInfoHeaderWithUnicode);
    Set32(info, 8, kCommonNetworkRelativeLinkAndPathSuffix);
    // Only the network record offset is set, so the local base offsets at 16 and 28 stay zero.
    Set32(info, 20, info.size());
    std::string network;
    // A placeholder for the record's own size, which is patched once the share name is in.
    Put32(network, 0);
    Put32(network, 0);  // flags: neither a device nor a provider type
    Put32(network, kNetworkLinkHeaderPlain);
    Put32(network, 0);
    Put32(network, 0);
    network += share;
    network += '\0';
    Set32(network, 0, network.size());
    info += network;
    // The suffix goes in twice, narrow at 24 and wide at 32, which is where InfoString looks for
    // it.
    PutPathField(info, 24, suffix, false);
    PutPathField(info, 32, suffix, true);
    Set32(info, 0, info.size());
    return info;
}

// Reading: every access is checked against the bytes it reads from.

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    // Compares the count with the bytes left after `at` instead of computing `at + count`, so a
    // huge offset or count read from the file cannot wrap around and pass.
    bool Has(std::size_t at, std::size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
    std::optional<std::uint32_t> U16(std::size_t at) const
    {
        if (!Has(at, 2))
            return std::nullopt;
        return Byte(at) | Byte(at + 1) << 8;
    }
    std::optional<std::uint32_t> U32(std::size_t at) const
    {
        if (!Has(at, 4))
            return std::nullopt;
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | static_cast<std::uint32_t>(Byte(at + 3)) << 24;
    }
    // Callers check Has first; substr would otherwise cut the count short at the end of the bytes.
    std::string_view Bytes(std::size_t at, std::size_t count) const { return m_bytes.substr(at, count); }
    std::size_t Size() const { return m_bytes.size(); }

    /// A terminated string at `at` in the system code page; nullopt when
    /// the terminator is missing.
    std::optional<std::string> Narrow(std::size_t at) const
    {
        if (at >= m_bytes.size())
            return std::nullopt;
        const std::size_t end = m_bytes.find('\0', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        return ZQCodec::DecodeFileText(m_bytes.substr(at, end - at));
    }
    /// A terminated UTF-16 string at `at`.
    std::optional<std::string> Wide(std::size_t at) const
    {
        // Scans in two-byte steps from `at`, so only an aligned pair of zero bytes ends the
        // string; nullopt if the bytes run out first.
        for (std::size_t end = at; Has(end, 2); end += 2) {
            if (Byte(end) == 0 && Byte(end + 1) == 0)
                return Utf16LeToUtf8(m_bytes.substr(at, end - at));
        }
        return std::nullopt;
    }

private:
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(m_bytes[at]); }

    std::string_view m_bytes;
};

/// A string of the link information: the UTF-16 one at the offset word
/// `wideAt` when the header has it and it is set, else the narrow one at
/// the offset word `narrowAt`.
std::optional<std::string> InfoString(const Reader& info, std::uint32_t headerSize, std::size_t narrowAt,
                                      std::size_t wideAt)
{
    // The UTF-16 offset word exists only when the header covers it: with a header of 0x1C and
    // wideAt 28, 0x1C < 32, so the narrow string is used.
    if (headerSize >= wideAt + 4) {
        const std::optional<std::uint32_t> wide = info.U32(wideAt);
        if (!wide)
            return std::nullopt;
        // A zero UTF-16 offset falls back to the narrow string.
        if (*wide != 0)
            return info.Wide(*wide);
    }
    const std::optional<std::uint32_t> narrow = info.U32(narrowAt);
    if (!narrow)
        return std::nullopt;
    // A zero narrow offset means an empty string rather than damage.
    return *narrow == 0 ? std::optional<std::string>("") : info.Narrow(*narrow);
}

std::optional<std::string> NetworkName(const Reader& info)
{
    const std::optional<std::uint32_t> at = info.U32(20);
    const std::optional<std::uint32_t> size = at ? info.U32(*at) : std::nullopt;
    // The record's first word is its own size, and the whole record must lie inside the block.
    if (!size || !info.Has(*at, *size))
        return std::nullopt;
    // A sub-reader confines every later offset to the record itself.
    const Reader network(info.Bytes(*at, *size));
    const std::optional<std::uint32_t> nameAt = network.U32(8);
    if (!nameAt)
        return std::nullopt;
    if (*nameAt > kNetworkLinkHeaderPlain) {
        const std::optional<std::uint32_t> wideAt = network.U32(20);
        if (wideAt && *wideAt != 0)
            return network.Wide(*wideAt);
    }
    return network.Narrow(*nameAt);
}

/// The target the link information names; nullopt when it is damaged.
std::optional<std::string> LinkInfoTarget(const Reader& info)
{
    const std::optional<std::uint32_t> headerSize = info.U32(4);
    const std::optional<std::uint32_t> flags = info.U32(8);
    if (!headerSize || !flags || *headerSize < kLinkInfoHeaderPlain || *headerSize > info.Size())
        return std::nullopt;
    std::optional<std::string> base;
    // When both flags are set, the local base path wins over the network share.
    if (*flags & kVolumeIdAndLocalBasePath)
        base = InfoString(info, *headerSize, 16, 28);
    else if (*flags & kCommonNetworkRelativeLinkAndPathSuffix)
        base = NetworkName(info);
    else
        return std::string();
    const std::optional<std::string> suffix = InfoString(info, *headerSize, 24, 32);
    if (!base || !suffix)
        return std::nullopt;
    // With an empty suffix the base alone is the target, so no trailing separator is added.
    return suffix->empty() ? *base : ZQPath::Join(*base, *suffix);
}

}  // namespace

bool ZQShellLink::Save(const ZQPath& linkFile, const ZQPath& target, const ZQPath& workingDirectory,
                       const std::string& description)
{
    // Shortcuts are always saved with no arguments, and the fields change only after the file has
    // been written, so a failed save leaves them as they were.
    if (target.IsEmpty() || !plat::ReplaceFileContents(linkFile, Encode(target, {}, workingDirectory, description)))
        return false;
    m_target = target;
    m_arguments.clear();
    m_workingDirectory = workingDirectory;
    m_description = description;
    return true;
}

bool ZQShellLink::Load(const ZQPath& linkFile)
{
    Clear();
    std::string bytes;
    // The size limit is checked before reading, so an oversized file is never loaded into memory.
    if (GetFileSize64(linkFile) > kMaxFileSize || !plat::ReadFileContents(linkFile, &bytes))
        return false;
    // A target stored relative to the shortcut is resolved from the shortcut's own folder.
    if (!Decode(bytes, linkFile.GetParent()))
        return false;
    // A shortcut whose target is missing or empty is refused, and the fields are emptied again.
    if (m_target.IsEmpty() || !m_target.Exists()) {
        Clear();
        return false;
    }
    return true;
}

std::string ZQShellLink::Encode(const ZQPath& target, const std::string& arguments, const ZQPath& workingDirectory,
                                const std::string& description)
{
    // Link information is always written and no item-ID list is, so the link information is the
    // only place the target is kept.
    std::uint32_t flags = kHasLinkInfo | kIsUnicode;
    if (!description.empty())
        flags |= kHasName;
    if (!workingDirectory.IsEmpty())
        flags |= kHasWorkingDir;
    if (!arguments.empty())
        flags |= kHasArguments;
    std::string out = Header(target, flags);
    out += target.IsUNC() ? NetworkLinkInfo(target) : LocalLinkInfo(target);
    // The order of description, working directory and arguments must match the order of `present`
    // in Decode.
    if (!description.empty())
        PutStringData(out, description);
    if (!workingDirectory.IsEmpty())
        PutStringData(out, workingDirectory);
    if (!arguments.empty())
        PutStringData(out, arguments);
    Put32(out, 0);  // no extra data
    return out;
}

bool ZQShellLink::Decode(std::string_view bytes, const ZQPath& linkFolder)
{
    Clear();
    const Reader link(bytes);
    const std::optional<std::uint32_t> headerSize = link.U32(0);
    // The header must have exactly 76 bytes and carry the fixed identifier at offset 4; anything
    // else is not treated as a shortcut.
    if (!headerSize || *headerSize != kHeaderSize || !link.Has(0, kHeaderSize) ||
        link.Bytes(4, kLinkClsid.size()) !=
            std::string_view(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size()))
        return false;
    // Dereferencing without a check is sound because Has(0, kHeaderSize) covers offset 20.
    const std::uint32_t flags = *link.U32(20);
    std::size_t at = kHeaderSize;
    if (flags & kHasLinkTargetIdList) {
        // The item-ID list is a 16-bit size followed by that many bytes, and it is skipped whole.
        const std::optional<std::uint32_t> size = link.U16(at);
        if (!size || !link.Has(at + 2, *size))
            return false;
        at += 2 + *size;
    }
    std::optional<std::string> target = std::string();
    if (flags & kHasLinkInfo) {
        const std::optional<std::uint32_t> size = link.U32(at);
        // The block's size must at least cover its own size word and must fit inside the file.
        if (!size || *size < 4 || !link.Has(at, *size))
            return false;
        // Handing over only the block's bytes confines every offset inside it to the block.
        target = LinkInfoTarget(Reader(link.Bytes(at, *size)));
        if (!target)
            return false;
        at += *size;
    }
    std::string strings[5];
    const std::uint32_t present[5] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
    // Each count is at most 0xFFFF, so count * unitSize cannot overflow.
    const std::size_t unitSize = (flags & kIsUnicode) ? 2 : 1;
    for (int i = 0; i < 5; ++i) {
        if (!(flags & present[i]))
            continue;
        const std::optional<std::uint32_t> count = link.U16(at);
        if (!count || !link.Has(at + 2, *count * unitSize))
            return false;
        const std::string_view units = link.Bytes(at + 2, *count * unitSize);
        strings[i] = unitSize == 2 ? Utf16LeToUtf8(units) : ZQCodec::DecodeFileText(units);
        at += 2 + *count * unitSize;
    }
    // The relative path is used only when the link information gave no target and a folder to
    // resolve it from was supplied.
    if (target->empty() && !strings[1].empty() && !linkFolder.IsEmpty()) {
        ZQPath resolved = linkFolder;
        if (resolved.Navigate(strings[1]))
            target = resolved.GetText();
    }
    // Fields are assigned only here, so every earlier failure leaves them as Clear left them; the
    // relative path and icon location are read but never stored.
    m_target = *target;
    m_description = strings[0];
    m_workingDirectory = strings[2];
    m_arguments = strings[3];
    return true;
}

void ZQShellLink::Clear()
{
    m_target = ZQPath();
    m_arguments.clear();
    m_workingDirectory = ZQPath();
    m_description.clear();
}
