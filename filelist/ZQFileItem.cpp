/*
 * Holds one listing entry: the find record's attributes, times, size and name. It also caches the
 * offsets of the extension dot and the last separator, which UpdateNameIndexes recomputes whenever
 * the name or the directory kind changes. Seldom-used data, the 8.3 short display and a comment,
 * lives in a separate Rare block. MakeRare creates that block with a blank layout, and
 * DropEmptyRare frees it once it holds nothing else, so most items keep only a null pointer.
 * Copies clone the block deeply. Colour and mark state live in m_flags.
 */
#include "filelist/ZQFileItem.h"

#include <algorithm>
#include <cstring>

namespace {

// The blank layout is eight base spaces, the dot, then three extension spaces. Its terminator is
// copied along with it.
constexpr char kBlankLayout[] = "        .   ";
constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;

// Offset where the name's last component starts: after the last "\" that
// is not the name's last character.
std::size_t LastComponentStart(const std::string& name)
{
    std::size_t end = name.size();
    if (end > 0 && name[end - 1] == '\\')
        --end;
    // Searching from end - 1 skips a trailing separator. For example, "a\b\" gives end 3, finds
    // the "\" at offset 1 and returns 2. An empty name returns 0.
    const std::size_t separator = name.rfind('\\', end == 0 ? 0 : end - 1);
    return separator == std::string::npos || separator >= end ? 0 : separator + 1;
}

}  // namespace

ZQFileItem::ZQFileItem(const ZQFileItem& other)
    : m_attributes(other.m_attributes),
      m_creationTime(other.m_creationTime),
      m_accessTime(other.m_accessTime),
      m_writeTime(other.m_writeTime),
      m_dotIndex(other.m_dotIndex),
      m_separatorIndex(other.m_separatorIndex),
      m_size(other.m_size),
      m_name(other.m_name),
      m_color(other.m_color),
      m_flags(other.m_flags),
      m_icon(other.m_icon),
      m_rare(other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr)
{
}

ZQFileItem& ZQFileItem::operator=(const ZQFileItem& other)
{
    if (this == &other)
        return *this;
    m_attributes = other.m_attributes;
    m_creationTime = other.m_creationTime;
    m_accessTime = other.m_accessTime;
    m_writeTime = other.m_writeTime;
    m_size = other.m_size;
    m_name = other.m_name;
    m_dotIndex = other.m_dotIndex;
    m_separatorIndex = other.m_separatorIndex;
    m_color = other.m_color;
    m_flags = other.m_flags;
    m_icon = other.m_icon;
    // Each item gets its own copy of the Rare block, so editing one item's comment leaves the
    // other's alone.
    m_rare = other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr;
    return *this;
}

void ZQFileItem::SetFromFindData(const plat::WIN32_FIND_DATA& data)
{
    m_name = data.cFileName;
    TakeFindRecord(data);
}

void ZQFileItem::SetFromFindData(plat::WIN32_FIND_DATA&& data)
{
    m_name = ZQPath(std::move(data.cFileName));
    TakeFindRecord(data);
}

void ZQFileItem::TakeFindRecord(const plat::WIN32_FIND_DATA& data)
{
    m_attributes = data.dwFileAttributes;
    m_creationTime = data.ftCreationTime;
    m_accessTime = data.ftLastAccessTime;
    m_writeTime = data.ftLastWriteTime;
    // The high and low 32-bit halves combine into the 64-bit size. For example, high 1 and low 5
    // give 4294967301.
    m_size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // This must come after the attributes are set, because a directory gets no dot index.
    UpdateNameIndexes();
    // Rare is dropped before SetShortDisplay, together with any earlier comment. The item then
    // keeps a block only when the record has a short name.
    m_rare.reset();
    SetShortDisplay(data.cAlternateFileName);
    // Clearing the flags resets the colour and mark state, and the icon is released, so a reused
    // item starts unmarked, uncoloured and without an icon.
    m_flags = 0;
    m_icon.Release();
}

void ZQFileItem::SetAttributes(plat::DWORD attributes)
{
    // XOR isolates the directory bit that differs. A change that leaves only other attributes
    // different keeps the cached indexes.
    const bool kindChanged = ((attributes ^ m_attributes) & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
    m_attributes = attributes;
    // A directory has no extension, so the dot index follows the kind.
    if (kindChanged)
        UpdateNameIndexes();
}

void ZQFileItem::SetName(const std::string& name)
{
    m_name = name;
    UpdateNameIndexes();
}

bool ZQFileItem::IsParentDir() const
{
    return m_name.GetText() == "..";
}

std::string ZQFileItem::GetExtension() const
{
    if (m_dotIndex < 0)
        return {};
    return m_name.GetText().substr(static_cast<std::size_t>(m_dotIndex) + 1);
}

void ZQFileItem::UpdateNameIndexes()
{
    m_dotIndex = -1;
    m_separatorIndex = -1;
    const std::string& name = m_name.GetText();
    const std::size_t size = name.size();
    int dot = -1;
    // Each "\" before the last character resets dot, so only a dot after the last inner separator
    // counts. For example, "a.b\c" ends with dot -1, and "a\c.txt" ends with dot 3 and separator
    // 1.
    for (std::size_t i = 0; i < size; ++i) {
        // UTF-8: no byte of a multibyte character is a "." or a "\".
        if (name[i] == '.' && !IsDirectory()) {
            dot = static_cast<int>(i);
        } else if (name[i] == '\\' && i + 1 < size) {
            m_separatorIndex = static_cast<std::int16_t>(i);
            dot = -1;
        }
    }
    // A last component that starts with a dot (".profile", "..") has no
    // extension; the directory parts before it do not matter.
    const std::size_t start = LastComponentStart(name);
    // For example, ".profile" has start 0 and "a\.git" has start 2. Both begin their last
    // component with ".", so their dot index is -1.
    if (start < size && name[start] == '.')
        dot = -1;
    m_dotIndex = static_cast<std::int16_t>(dot);
}

void ZQFileItem::SetShortDisplay(const std::string& alternateName)
{
    if (alternateName.empty()) {
        if (m_rare)
            std::memcpy(m_rare->shortDisplay.data(), kBlankLayout, sizeof kBlankLayout);
        DropEmptyRare();
        return;
    }
    std::array<char, kShortDisplayWidth + 2>& layout = MakeRare().shortDisplay;
    // ".." is laid out as itself rather than split at its dot.
    if (alternateName == "..") {
        std::memcpy(layout.data(), "..          ", kShortDisplayWidth + 1);
        return;
    }
    const std::size_t dot = alternateName.find('.');
    // The base is cut to eight bytes and written over the blank layout. For example, "AB.C" gives
    // "AB", six spaces, ".", "C" and two spaces.
    const std::size_t baseLength = std::min(dot == std::string::npos ? alternateName.size() : dot, kBaseWidth);
    std::memcpy(layout.data(), alternateName.data(), baseLength);
    if (dot == std::string::npos) {
        // Without a dot, the layout's dot position becomes a space, so a name like "MAKEFILE"
        // shows no dot.
        layout[kBaseWidth] = ' ';
        return;
    }
    const std::size_t extensionLength = std::min(alternateName.size() - dot - 1, kExtensionWidth);
    std::memcpy(layout.data() + kBaseWidth + 1, alternateName.data() + dot + 1, extensionLength);
}

const char* ZQFileItem::GetShortDisplay() const
{
    // Items without a Rare block all share the static blank layout.
    return m_rare ? m_rare->shortDisplay.data() : kBlankLayout;
}

const std::string& ZQFileItem::GetComment() const
{
    // A static empty string lets the function return a reference even when there is no Rare block.
    static const std::string kNone;
    return m_rare ? m_rare->comment : kNone;
}

void ZQFileItem::SetComment(const std::string& comment)
{
    if (!comment.empty())
        MakeRare().comment = comment;
    else if (m_rare)
        m_rare->comment.clear();
    // Clearing the last comment frees the block when the short display is blank too.
    DropEmptyRare();
}

ZQFileItem::Rare& ZQFileItem::MakeRare()
{
    if (!m_rare) {
        m_rare = std::make_unique<Rare>();
        std::memcpy(m_rare->shortDisplay.data(), kBlankLayout, sizeof kBlankLayout);
    }
    return *m_rare;
}

void ZQFileItem::DropEmptyRare()
{
    // The block goes only when both its parts are back to their defaults.
    if (m_rare && m_rare->comment.empty() && std::memcmp(m_rare->shortDisplay.data(), kBlankLayout, sizeof kBlankLayout) == 0)
        m_rare.reset();
}

bool ZQFileItem::GetColor(std::uint32_t& color) const
{
    if (!HasFlag(kHasColor))
        return false;
    color = m_color;
    return true;
}

void ZQFileItem::SetColor(std::uint32_t color)
{
    m_color = color;
    AddFlags(kHasColor);
}

void ZQFileItem::ClearColor()
{
    // Only the flag is cleared. m_color keeps its value, but GetColor stops reporting it.
    ClearFlags(kHasColor);
}

void ZQFileItem::Mark()
{
    if (CanMark())
        AddFlags(kMarked);
}

bool ZQFileItem::ToggleMark()
{
    // XOR flips the mark. An item that CanMark refuses keeps its state, and the current state is
    // returned either way.
    if (CanMark())
        m_flags ^= kMarked;
    return IsMarked();
}
