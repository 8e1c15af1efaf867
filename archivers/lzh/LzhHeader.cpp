/*
 * Reads and writes LZH member headers of levels 0, 1 and 2. ParseLzhHeader takes the method, sizes
 * and level from the fixed bytes. ParseOldLevels or ParseLevel2 then check the header (an 8-bit
 * checksum, or a CRC-16 over a level 2 header) and walk the extended headers into a Parts record.
 * FinishPath and FinishTimes turn Parts into the header's path and write time. BuildLzhHeader goes
 * the other way: SplitPath gives the folder and name, BuildExtensions writes the shared extended
 * headers, and each level's builder fills its size, checksum or CRC fields last, once the bytes
 * they cover are final.
 */
#include "archivers/lzh/LzhHeader.h"

#include "archivers/core/TextCodec.h"
#include "archivers/lzh/LzhCrc16.h"
#include "platform/TimeApi.h"
#include "platform/UnicodeApi.h"

#include <algorithm>

namespace zqarc {
namespace {

// Type bytes of extended headers, the byte after each size field; ReadExtension skips any type not
// listed here.
constexpr std::uint8_t kExtCrc = 0x00;
constexpr std::uint8_t kExtName = 0x01;
constexpr std::uint8_t kExtFolder = 0x02;
constexpr std::uint8_t kExtAttributes = 0x40;
constexpr std::uint8_t kExtWindowsTimes = 0x41;
constexpr std::uint8_t kExtSizes = 0x42;
constexpr std::uint8_t kExtUnicodeName = 0x44;
constexpr std::uint8_t kExtUnicodeFolder = 0x45;
constexpr std::uint8_t kExtUnixMode = 0x50;
constexpr std::uint8_t kExtUnixTime = 0x54;

constexpr std::size_t kLevel0Min = 22;  // header_len of a level 0 header with an empty name
// Level 1's minimum header_len with an empty name is level 0's 22 plus the OS byte and the first
// extension size field, which is 3 more.
constexpr std::size_t kLevel1Min = 25;
constexpr std::size_t kLevel2Fixed = 26;  // up to and with the first extension size

// Reads count bytes at at as a little-endian number, e.g. bytes 34 12 with count 2 give 0x1234.
// There is no bounds check, so callers must have checked the length first.
std::uint64_t Le(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Appends the low count bytes of value, least significant first. Higher bytes are dropped, which
// is how the 32-bit fixed size fields take only the low part of a 64-bit size.
void PutLe(std::string& bytes, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Uses the same byte order as PutLe, but overwrites bytes already in place, for fields whose value
// is known only after the rest is built.
void SetLe(std::string& bytes, std::size_t at, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A method is five characters with '-' at each end and three printable ASCII characters between,
// none a slash or backslash, e.g. "-lh5-". Both parsing and building reject anything else.
bool IsMethodName(const std::string& method)
{
    return method.size() == 5 && method[0] == '-' && method[4] == '-' &&
           std::all_of(method.begin() + 1, method.end() - 1,
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '/' && c != '\\'; });
}

// The DOS value holds the date in its high 16 bits and local time in its low 16 bits; it is
// converted to a UTC FILETIME. A zero value or a failed conversion gives the all-zero FILETIME.
plat::FILETIME FromDos(std::uint32_t dos)
{
    plat::FILETIME local;
    plat::FILETIME utc;
    if (dos == 0 || !plat::DosDateTimeToFileTime(static_cast<plat::WORD>(dos >> 16), static_cast<plat::WORD>(dos), &local) ||
        !plat::LocalFileTimeToFileTime(&local, &utc))
        return {};
    return utc;
}

// Does the inverse of FromDos: UTC to local time, then the DOS date in the high half and the time
// in the low half. A zero FILETIME, or a time DOS cannot hold, gives 0.
std::uint32_t ToDos(const plat::FILETIME& utc)
{
    plat::FILETIME local;
    plat::WORD date = 0;
    plat::WORD time = 0;
    if ((utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0) || !plat::FileTimeToLocalFileTime(&utc, &local) ||
        !plat::FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    return static_cast<std::uint32_t>(date) << 16 | time;
}

// Gives the whole Unix seconds of a FILETIME, clamped into 32 unsigned bits, so a negative count
// gives 0 and one past the range gives 0xFFFFFFFF. Nanoseconds are dropped.
std::uint32_t ToUnix(const plat::FILETIME& utc)
{
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    plat::UnixFromFileTime(utc, &seconds, &nanoseconds);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(seconds, 0, 0xFFFFFFFF));
}

// The level 0/1 header checksum is a byte sum kept mod 256 by the cast, e.g. bytes FF and 02 sum
// to 0x101 and give 01.
std::uint8_t Checksum(const std::string& bytes, std::size_t from, std::size_t length)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += static_cast<unsigned char>(bytes[from + i]);
    return static_cast<std::uint8_t>(sum);
}

// What the extended headers and name fields gave, before the path is put together.
struct Parts {
    std::string name;
    std::string folder;
    std::string unicodeName;
    std::string unicodeFolder;
    bool hasUnicodeName = false;
    bool hasUnicodeFolder = false;
    bool hasUnixTime = false;
    std::uint32_t unixTime = 0;
    bool hasCrc = false;
    // Offset of the CRC extension's data within the header, so ParseLevel2 can zero that field
    // before recomputing the CRC.
    std::size_t crcAt = 0;
    std::uint16_t headerCrc = 0;
    // Sum of the extension size fields read, each counting its own size field, type byte and data.
    // Level 1 takes this sum out of its skip field.
    std::uint64_t extensionBytes = 0;
};

// Turns a stored folder into a '/'-separated UTF-8 path. Wide folders are UTF-16LE read two bytes
// at a time, with each FFFF unit made a '/' unit and a trailing odd byte dropped. In narrow
// folders, each separator byte is replaced by '/'.
std::string FolderWithSlashes(std::string folder, char separator, bool wide)
{
    if (wide) {
        std::string units;
        for (std::size_t i = 0; i + 1 < folder.size(); i += 2) {
            if (folder[i] == '\xFF' && folder[i + 1] == '\xFF')
                units += std::string("/\0", 2);
            else
                units += folder.substr(i, 2);
        }
        return plat::Utf16LeToUtf8(units);
    }
    std::replace(folder.begin(), folder.end(), separator, '/');
    return folder;
}

// Stores one extended header's data into header or parts by type; at is where the data start,
// after the size and type bytes. A known type whose data are too short leaves its fields as they
// were.
void ReadExtension(std::uint8_t type, const std::string& bytes, std::size_t at, std::size_t length, LzhHeader* header,
                   Parts* parts)
{
    const std::string data = bytes.substr(at, length);
    switch (type) {
    case kExtCrc:
        if (length >= 2) {
            parts->hasCrc = true;
            parts->crcAt = at;
            parts->headerCrc = static_cast<std::uint16_t>(Le(bytes, at, 2));
        }
        break;
    case kExtName:
        parts->name = data;
        break;
    case kExtFolder:
        parts->folder = FolderWithSlashes(data, '\xFF', false);
        break;
    case kExtAttributes:
        // The attribute field is two bytes long, but only the low byte is kept.
        if (length >= 2)
            header->attributes = static_cast<std::uint8_t>(Le(bytes, at, 1));
        break;
    case kExtWindowsTimes:
        // Three 64-bit FILETIME values in the order creation, write, access. When present,
        // FinishTimes keeps them over any other time.
        if (length >= 24) {
            header->hasWindowsTimes = true;
            header->creation = plat::U64ToFileTime(Le(bytes, at, 8));
            header->write = plat::U64ToFileTime(Le(bytes, at + 8, 8));
            header->access = plat::U64ToFileTime(Le(bytes, at + 16, 8));
        }
        break;
    case kExtSizes:
        // 64-bit sizes here override the 32-bit fixed fields, for sizes that do not fit 32 bits.
        if (length >= 16) {
            header->packedSize = Le(bytes, at, 8);
            header->originalSize = Le(bytes, at + 8, 8);
        }
        break;
    case kExtUnicodeName:
        parts->hasUnicodeName = true;
        parts->unicodeName = plat::Utf16LeToUtf8(data);
        break;
    case kExtUnicodeFolder:
        parts->hasUnicodeFolder = true;
        parts->unicodeFolder = FolderWithSlashes(data, 0, true);
        break;
    case kExtUnixMode:
        if (length >= 2)
            header->unixMode = static_cast<unsigned>(Le(bytes, at, 2));
        break;
    case kExtUnixTime:
        if (length >= 4) {
            parts->hasUnixTime = true;
            parts->unixTime = static_cast<std::uint32_t>(Le(bytes, at, 4));
        }
        break;
    default:
        break;
    }
}

// Walks the chain of extended headers whose first size field is at `at`.
bool ReadExtensions(const std::string& bytes, std::size_t at, LzhHeader* header, Parts* parts)
{
    for (;;) {
        // Each step needs its two-byte size field inside the buffer, so running out before a zero
        // size fails the header.
        if (at + 2 > bytes.size())
            return false;
        const std::size_t size = static_cast<std::size_t>(Le(bytes, at, 2));
        if (size == 0)
            return true;
        // A size must cover its two size bytes and its type byte, and the next size field after it
        // must still lie in the buffer. Sizes 1 and 2 are refused here.
        if (size < 3 || at + size + 2 > bytes.size())
            return false;
        ReadExtension(static_cast<std::uint8_t>(bytes[at + 2]), bytes, at + 3, size - 3, header, parts);
        parts->extensionBytes += size;
        at += size;
    }
}

// Drops trailing '/' and '\', so a folder entry "a/b/" becomes "a/b", and a path made only of
// slashes becomes empty.
std::string TrimSlashes(std::string path)
{
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// "name|target" => "name", with "target" in `target`; a name without a
// '|' stays as it is.
std::string LinkName(const std::string& stored, std::string* target)
{
    // Splits at the first '|', so a target that itself contains '|' stays whole.
    const std::size_t bar = stored.find('|');
    if (bar == std::string::npos)
        return stored;
    *target = stored.substr(bar + 1);
    return stored.substr(0, bar);
}

void FinishPath(Parts parts, LzhHeader* header)
{
    // A link's stored name is "name|target". The target goes to linkTarget decoded from the
    // archive text, and a Unicode name, when present, replaces that target with its own.
    if (header->IsLink()) {
        std::string target;
        parts.name = LinkName(parts.name, &target);
        header->linkTarget = DecodeArchiveText(target);
        if (parts.hasUnicodeName)
            parts.unicodeName = LinkName(parts.unicodeName, &header->linkTarget);
    }
    std::string folder = parts.folder;
    // A folder without a closing '/' gets one, so "a" and "b.txt" join to "a/b.txt". A directory
    // entry with an empty name ends on '/', which the trim removes.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    header->path = TrimSlashes(folder + parts.name);
    // unicodePath is set only when a Unicode name or folder was stored. The part not stored in
    // Unicode is filled by decoding its narrow field.
    if (parts.hasUnicodeName || parts.hasUnicodeFolder) {
        std::string unicodeFolder = parts.hasUnicodeFolder ? parts.unicodeFolder : DecodeArchiveText(folder);
        if (!unicodeFolder.empty() && unicodeFolder.back() != '/')
            unicodeFolder += '/';
        const std::string unicodeName = parts.hasUnicodeName ? parts.unicodeName : DecodeArchiveText(parts.name);
        header->unicodePath = TrimSlashes(unicodeFolder + unicodeName);
    }
}

// Picks the write time in this order: Windows times from extension 0x41, then a Unix time from
// extension 0x54 or level 0's 'U' area, then the fixed time field. Level 2 reads that field as
// Unix seconds, with 0 meaning none; levels 0 and 1 read it as a local DOS time.
void FinishTimes(const Parts& parts, std::uint32_t baseTime, LzhHeader* header)
{
    if (header->hasWindowsTimes)
        return;
    if (parts.hasUnixTime)
        header->write = plat::FileTimeFromUnix(parts.unixTime, 0);
    else if (header->level == 2)
        header->write = baseTime == 0 ? plat::FILETIME {} : plat::FileTimeFromUnix(baseTime, 0);
    else
        header->write = FromDos(baseTime);
}

// Level 0's own extension area: a Unix time and permissions after an 'U'.
void ReadLevel0Extension(const std::string& bytes, std::size_t at, std::size_t length, Parts* parts, LzhHeader* header)
{
    // The area must be at least 12 bytes and start with 'U'. The time is read 2 bytes in, and the
    // 2-byte mode 6 bytes before the end.
    if (length < 12 || bytes[at] != 'U')
        return;
    parts->hasUnixTime = true;
    parts->unixTime = static_cast<std::uint32_t>(Le(bytes, at + 2, 4));
    header->unixMode = static_cast<unsigned>(Le(bytes, at + length - 6, 2));
}

// Levels 0 and 1 share a layout up to the name: header_len at byte 0, counting from byte 2, the
// checksum at byte 1, the name length at 21, the name at 22, and the CRC right after the name.
bool ParseOldLevels(const std::string& bytes, LzhHeader* header)
{
    const std::size_t headerLength = static_cast<unsigned char>(bytes[0]);
    const std::size_t nameLength = static_cast<unsigned char>(bytes[21]);
    const std::size_t minimum = header->level == 0 ? kLevel0Min : kLevel1Min;
    // header_len must reach the level's minimum plus the name length, and the buffer must hold all
    // header_len + 2 bytes. For example, level 0 with a 10-byte name needs a header_len of at
    // least 32.
    if (headerLength < minimum || minimum + nameLength > headerLength || bytes.size() < headerLength + 2)
        return false;
    // The checksum covers the header_len bytes after the two leading bytes. For level 1 these end
    // with the first extension size field.
    if (Checksum(bytes, 2, headerLength) != static_cast<unsigned char>(bytes[1]))
        return false;
    Parts parts;
    parts.name = bytes.substr(22, nameLength);
    header->crc = static_cast<std::uint16_t>(Le(bytes, 22 + nameLength, 2));
    header->attributes = static_cast<std::uint8_t>(bytes[19]);
    // The 32-bit field at byte 7 is the packed size for level 0, and for level 1 the bytes to
    // skip: extensions plus packed data.
    const std::uint64_t skip = Le(bytes, 7, 4);
    if (header->level == 0) {
        header->os = 0;
        header->packedSize = skip;
        // Bytes beyond the name and the 2-byte CRC, starting at 24 + name length, form level 0's
        // own extension area.
        if (headerLength > kLevel0Min + nameLength)
            ReadLevel0Extension(bytes, 24 + nameLength, headerLength - kLevel0Min - nameLength, &parts, header);
        header->headerSize = headerLength + 2;
    } else {
        // Level 1 adds an OS byte after the CRC. Its attributes default to 0x20 unless an
        // attribute extension sets them.
        header->os = static_cast<std::uint8_t>(bytes[24 + nameLength]);
        header->attributes = 0x20;
        // The extension chain starts at offset header_len, the last two counted header bytes.
        // Extensions larger than the skip field fail the header.
        if (!ReadExtensions(bytes, headerLength, header, &parts) || parts.extensionBytes > skip)
            return false;
        // Unless extension 0x42 gave a packed size, the packed size is whatever the skip leaves
        // after the extensions, e.g. skip 1000 with 40 extension bytes gives 960.
        if (header->packedSize == 0)
            header->packedSize = skip - parts.extensionBytes;
        // headerSize then reaches past every extension, to where the packed data begin.
        header->headerSize = headerLength + 2 + static_cast<std::size_t>(parts.extensionBytes);
    }
    FinishPath(parts, header);
    FinishTimes(parts, static_cast<std::uint32_t>(Le(bytes, 15, 4)), header);
    return true;
}

// A level 2 header starts with a 16-bit total covering the whole header and its extensions, then
// has the CRC at byte 21, the OS at 23 and the extension chain from 24.
bool ParseLevel2(const std::string& bytes, LzhHeader* header)
{
    const std::size_t total = static_cast<std::size_t>(Le(bytes, 0, 2));
    if (total < kLevel2Fixed || bytes.size() < total)
        return false;
    header->crc = static_cast<std::uint16_t>(Le(bytes, 21, 2));
    header->os = static_cast<std::uint8_t>(bytes[23]);
    Parts parts;
    // Extensions are read from a copy cut at total, so a chain running past the declared size
    // fails.
    const std::string whole = bytes.substr(0, total);
    if (!ReadExtensions(whole, 24, header, &parts))
        return false;
    // The CRC-16 covers the whole header with its own CRC field zeroed, the way BuildLevel2
    // computes it. A header without a CRC extension is accepted unchecked.
    if (parts.hasCrc) {
        std::string zeroed = whole;
        SetLe(zeroed, parts.crcAt, 0, 2);
        if (UpdateLzhCrc16(0, zeroed.data(), zeroed.size()) != parts.headerCrc)
            return false;
    }
    header->headerSize = total;
    FinishPath(parts, header);
    FinishTimes(parts, static_cast<std::uint32_t>(Le(bytes, 15, 4)), header);
    return true;
}

// Names in narrow fields are stored as CP932; a name that does not convert is stored as its UTF-8
// bytes.
std::string Encoded(const std::string& utf8)
{
    std::string cp932;
    return Utf8ToCp932(utf8, &cp932) ? cp932 : utf8;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The size field counts itself and the type byte, so 2 data bytes give a size of 5.
void AddExtension(std::string& out, std::uint8_t type, const std::string& data)
{
    PutLe(out, data.size() + 3, 2);
    out += static_cast<char>(type);
    out += data;
}

// The extension headers common to levels 1 and 2, each with its size
// field in front; the caller ends the chain.
bool BuildExtensions(const LzhHeader& header, const std::string& folder, const std::string& name, bool withName,
                     std::string* out)
{
    // Level 1 keeps the name in its fixed part, so only BuildLevel2 passes withName.
    if (withName)
        AddExtension(*out, kExtName, Encoded(name));
    if (!folder.empty()) {
        // The folder gets a closing separator, and every '/' becomes the byte FF, so "a/b" is
        // stored as a FF b FF.
        std::string stored = Encoded(folder) + "/";
        std::replace(stored.begin(), stored.end(), '/', '\xFF');
        AddExtension(*out, kExtFolder, stored);
    }
    std::string attributes;
    PutLe(attributes, header.attributes, 2);
    AddExtension(*out, kExtAttributes, attributes);
    // The Unix mode is written only when nonzero, and the Windows times only when the write time
    // is nonzero.
    if (header.unixMode != 0) {
        std::string mode;
        PutLe(mode, header.unixMode, 2);
        AddExtension(*out, kExtUnixMode, mode);
    }
    if (header.write.dwLowDateTime != 0 || header.write.dwHighDateTime != 0) {
        std::string times;
        PutLe(times, plat::FileTimeToU64(header.creation), 8);
        PutLe(times, plat::FileTimeToU64(header.write), 8);
        PutLe(times, plat::FileTimeToU64(header.access), 8);
        AddExtension(*out, kExtWindowsTimes, times);
    }
    // Any byte of 0x80 or more in the name or folder adds a UTF-16LE copy alongside the narrow
    // field.
    if (!IsAscii(name))
        AddExtension(*out, kExtUnicodeName, plat::Utf8ToUtf16Le(name));
    if (!IsAscii(folder)) {
        // Uses the same separator rule in UTF-16LE: each '/' unit becomes FFFF, which
        // FolderWithSlashes turns back.
        std::string wide = plat::Utf8ToUtf16Le(folder + "/");
        for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
            if (wide[i] == '/' && wide[i + 1] == '\0')
                wide[i] = wide[i + 1] = '\xFF';
        }
        AddExtension(*out, kExtUnicodeFolder, wide);
    }
    // The chain must stay under 64 KiB, since level 2's whole header has to fit a 16-bit size.
    return out->size() < 0x10000;
}

// The folder and name fields of a header; a link's name carries its target.
void SplitPath(const LzhHeader& header, std::string* folder, std::string* name)
{
    // A directory that is not a link is all folder with an empty name. Otherwise the name is what
    // follows the last '/', e.g. "a/b/c" gives folder "a/b" and name "c".
    const std::string path = TrimSlashes(header.path);
    if (header.IsDirectory() && !header.IsLink()) {
        *folder = path;
        name->clear();
        return;
    }
    const std::size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (header.IsLink())
        *name += "|" + header.linkTarget;
}

// Writes bytes 2 to 20, shared by every level: the method, the 32-bit packed or skip field, the
// low 32 bits of the original size, the time field, byte 19 and the level.
void PutFixed(const LzhHeader& header, std::uint64_t packedField, std::uint32_t timeField, std::uint8_t byte19,
              std::string* out)
{
    *out += header.method.substr(0, 5);
    PutLe(*out, packedField, 4);
    PutLe(*out, header.originalSize, 4);
    PutLe(*out, timeField, 4);
    *out += static_cast<char>(byte19);
    *out += static_cast<char>(header.level);
}

bool BuildLevel0(const LzhHeader& header, std::string* bytes)
{
    // Level 0 has no extensions: the whole path goes in the name field with '\' separators, capped
    // so that header_len fits its one byte. Both sizes must fit 32 bits.
    std::string path = TrimSlashes(header.path);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (header.IsLink())
        path += "|" + header.linkTarget;
    else if (header.IsDirectory())
        path += '\\';
    path = Encoded(path);
    if (path.size() > 255 - kLevel0Min || header.packedSize > 0xFFFFFFFFu || header.originalSize > 0xFFFFFFFFu)
        return false;
    // The two leading bytes hold header_len and the checksum, filled in once the rest is known.
    std::string out(2, '\0');
    PutFixed(header, header.packedSize, ToDos(header.write), header.attributes, &out);
    out += static_cast<char>(path.size());
    out += path;
    PutLe(out, header.crc, 2);
    // header_len leaves out those two bytes, e.g. a 10-byte path gives 32.
    out[0] = static_cast<char>(out.size() - 2);
    out[1] = static_cast<char>(Checksum(out, 2, out.size() - 2));
    *bytes = out;
    return true;
}

// Level 1 keeps the name in the fixed part and the folder and everything else in extensions; the
// skip field counts the extensions plus the packed data.
bool BuildLevel1(const LzhHeader& header, std::string* bytes)
{
    std::string folder;
    std::string name;
    SplitPath(header, &folder, &name);
    const std::string storedName = Encoded(name);
    std::string extensions;
    if (storedName.size() > 255 - kLevel1Min || !BuildExtensions(header, folder, name, false, &extensions))
        return false;
    // Two zero bytes end the extension chain.
    extensions += std::string(2, '\0');
    // The first size field lies inside the counted header, so the bytes after the header are the
    // chain less those 2, with the closing zero size among them. This equals the extension sum
    // ParseOldLevels subtracts from the skip.
    const std::uint64_t skip = header.packedSize + extensions.size() - 2;
    if (skip > 0xFFFFFFFFu || header.originalSize > 0xFFFFFFFFu)
        return false;
    std::string out(2, '\0');
    PutFixed(header, skip, ToDos(header.write), 0x20, &out);
    out += static_cast<char>(storedName.size());
    out += storedName;
    PutLe(out, header.crc, 2);
    out += static_cast<char>(header.os);
    out[0] = static_cast<char>(out.size());  // header_len counts the first size field, not yet appended
    // The checksum spans header_len bytes from byte 2, which run into the first extension size
    // field, so those two bytes are joined in for the sum.
    out[1] = static_cast<char>(Checksum(out + extensions.substr(0, 2), 2, out.size()));
    *bytes = out + extensions;
    return true;
}

bool BuildLevel2(const LzhHeader& header, std::string* bytes)
{
    std::string folder;
    std::string name;
    SplitPath(header, &folder, &name);
    std::string extensions;
    // The CRC extension goes first so that its data sit at a fixed offset, 24 + 3, to be filled in
    // last.
    AddExtension(extensions, kExtCrc, std::string(2, '\0'));
    if (!BuildExtensions(header, folder, name, true, &extensions))
        return false;
    // Sizes past 32 bits go into extension 0x42 as 64-bit values, while the fixed fields keep only
    // their low 32 bits.
    const bool large = header.packedSize > 0xFFFFFFFFu || header.originalSize > 0xFFFFFFFFu;
    if (large) {
        std::string sizes;
        PutLe(sizes, header.packedSize, 8);
        PutLe(sizes, header.originalSize, 8);
        AddExtension(extensions, kExtSizes, sizes);
    }
    std::string out(2, '\0');
    PutFixed(header, header.packedSize & 0xFFFFFFFFu, ToUnix(header.write), 0x20, &out);
    PutLe(out, header.crc, 2);
    out += static_cast<char>(header.os);
    out += extensions;
    // The closing zero size of the chain.
    PutLe(out, 0, 2);
    // A header whose size ends in a zero byte would read as the end of the
    // archive to readers that look at the first byte only.
    if ((out.size() & 0xFF) == 0)
        out += '\0';
    // The total must fit its 16-bit field.
    if (out.size() > 0xFFFF)
        return false;
    // The total is written before the CRC, because the CRC covers it. The CRC is computed while
    // its own field is still zero.
    SetLe(out, 0, out.size(), 2);
    SetLe(out, 24 + 3, UpdateLzhCrc16(0, out.data(), out.size()), 2);
    *bytes = out;
    return true;
}

}  // namespace

// From the first 21 bytes of a candidate header, returns 0 when there is no '-' where the method
// belongs, the level is unknown, or the size field is below the level's minimum. Otherwise it
// returns the bytes to read: header_len + 2 for levels 0 and 1 (e.g. 32 gives 34) and the 16-bit
// total for level 2.
std::size_t LzhFixedHeaderSize(const unsigned char* probe)
{
    if (probe[2] != '-' || probe[6] != '-')
        return 0;
    switch (probe[20]) {
    case 0:
        return probe[0] >= kLevel0Min ? probe[0] + 2u : 0;
    case 1:
        return probe[0] >= kLevel1Min ? probe[0] + 2u : 0;
    case 2: {
        const std::size_t total = probe[0] | static_cast<std::size_t>(probe[1]) << 8;
        return total >= kLevel2Fixed ? total : 0;
    }
    default:
        return 0;
    }
}

bool ParseLzhHeader(const std::string& bytes, LzhHeader* header)
{
    // Fails on too few bytes or an invalid method. The header is reset first, so fields a level
    // does not store keep their defaults.
    if (bytes.size() < kLzhHeaderProbe)
        return false;
    *header = LzhHeader {};
    header->level = static_cast<unsigned char>(bytes[20]);
    header->method = bytes.substr(2, 5);
    header->packedSize = Le(bytes, 7, 4);
    header->originalSize = Le(bytes, 11, 4);
    if (!IsMethodName(header->method))
        return false;
    // Level 1's field at byte 7 is a skip count, so packedSize starts at 0, for extension 0x42 to
    // set or ParseOldLevels to derive.
    header->packedSize = header->level == 1 ? 0 : header->packedSize;
    switch (header->level) {
    case 0:
    case 1:
        return ParseOldLevels(bytes, header);
    case 2:
        return ParseLevel2(bytes, header);
    default:
        return false;
    }
}

bool BuildLzhHeader(const LzhHeader& header, std::string* bytes)
{
    // Checks the method, then builds by the header's level; any level other than 0, 1 or 2 fails.
    if (!IsMethodName(header.method))
        return false;
    switch (header.level) {
    case 0:
        return BuildLevel0(header, bytes);
    case 1:
        return BuildLevel1(header, bytes);
    case 2:
        return BuildLevel2(header, bytes);
    default:
        return false;
    }
}

}  // namespace zqarc
