/*
 * Builds, copies, joins and cuts item-ID lists held in plain byte blocks from new[], and maps them
 * back to paths. Each walk steps from item to item by its size word and stops at the first word
 * below 2, so the terminator and damaged words both end a list. The builder and every copy get
 * their terminator from the zero-filled allocation rather than writing one. A ZQItemIDList owns
 * its block through Attach, which frees the previous one, while the static members work on lists
 * the caller owns.
 */
#include "shell/ZQItemIDList.h"

#include "platform/FileApi.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kSizeWord = 2;
constexpr std::size_t kMaxItem = std::numeric_limits<std::uint16_t>::max();

/// The size word of the item at `item`; 0 for the terminator and for a
/// damaged word that could not hold even itself.
std::size_t ItemSize(const std::uint8_t* item)
{
    // The word is little-endian: the bytes 05 00 give 5.
    const std::size_t size = static_cast<std::size_t>(item[0]) | static_cast<std::size_t>(item[1]) << 8;
    return size < kSizeWord ? 0 : size;
}

void WriteSize(std::uint8_t* at, std::size_t size)
{
    // Only the low 16 bits are kept. ParsePathToItemIDList refuses components that would not fit.
    at[0] = static_cast<std::uint8_t>(size & 0xFF);
    at[1] = static_cast<std::uint8_t>(size >> 8);
}

/// Bytes of the items, without the terminator.
std::size_t ItemBytes(const std::uint8_t* list)
{
    std::size_t bytes = 0;
    // Items of 5 and 4 bytes give 9; the terminator is not counted.
    for (const std::uint8_t* item = list; ItemSize(item) != 0; item += ItemSize(item))
        bytes += ItemSize(item);
    return bytes;
}

/// A list of one item per component, in order.
std::uint8_t* BuildList(const std::vector<std::string>& components)
{
    // Components "C:\" and "x" need 2 + (2+3) + (2+1) = 10 bytes. The final 2 are the terminator,
    // left zero by AllocZeroed.
    std::size_t size = kSizeWord;
    for (const std::string& component : components)
        size += kSizeWord + component.size();
    std::uint8_t* list = ZQItemIDList::AllocZeroed(size);
    std::uint8_t* at = list;
    for (const std::string& component : components) {
        WriteSize(at, kSizeWord + component.size());
        std::memcpy(at + kSizeWord, component.data(), component.size());
        at += kSizeWord + component.size();
    }
    return list;
}

bool IsFolder(const std::string& path)
{
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

ZQItemIDList::ZQItemIDList(std::uint8_t* list) : m_list(list) {}

ZQItemIDList::~ZQItemIDList()
{
    Free(m_list);
}

bool ZQItemIDList::Parse(const ZQPath& path)
{
    // Attaches even a null result, so a failed parse leaves the list empty.
    Attach(ParsePathToItemIDList(path));
    return m_list != nullptr;
}

bool ZQItemIDList::ParseWithFolder(const ZQPath& path, ZQPath& folder)
{
    std::uint8_t* list = ParsePathToItemIDList(path);
    if (!list)
        return false;
    Attach(list);
    // The walk restarts from the desktop, so whatever was in `folder` before does not matter.
    folder = ZQPath();
    BindToParent(folder);
    return true;
}

void ZQItemIDList::BindToParent(ZQPath& folder)
{
    if (!m_list)
        return;
    const std::uint8_t* rest = m_list;
    // The loop goes on only while the current item has a successor. It therefore never binds into
    // the last item.
    while (ItemSize(rest) != 0 && ItemSize(rest + ItemSize(rest)) != 0) {
        const std::string next = ZQPath::Join(folder, ItemText(rest));
        if (!IsFolder(next))
            break;
        folder = next;
        rest += ItemSize(rest);
    }
    if (rest != m_list)
        Attach(Copy(rest));
}

bool ZQItemIDList::Append(const std::uint8_t* relative)
{
    // With no list of its own, Concat copies `relative`. When both are null it gives null, so
    // Append returns false.
    std::uint8_t* joined = Concat(m_list, relative);
    if (!joined)
        return false;
    Attach(joined);
    return true;
}

bool ZQItemIDList::RemoveLast()
{
    const std::uint8_t* last = FindLast(m_list);
    if (!last)
        return false;
    // Zeroing the last item's size word turns it into the terminator. The block keeps its size,
    // and later walks ignore the bytes behind it.
    WriteSize(m_list + (last - m_list), 0);
    return true;
}

void ZQItemIDList::Assign(const ZQItemIDList& other)
{
    // Assigning a list to itself keeps it as it is, with no copy.
    if (&other != this)
        Attach(Copy(other.m_list));
}

void ZQItemIDList::Attach(std::uint8_t* list)
{
    Free(std::exchange(m_list, list));
}

std::uint8_t* ZQItemIDList::Detach()
{
    return std::exchange(m_list, nullptr);
}

std::string ZQItemIDList::GetDisplayName(const ZQPath& folder) const
{
    return GetItemDisplayName(folder, m_list, kInFolder);
}

std::uint8_t* ZQItemIDList::AllocZeroed(std::size_t size)
{
    // The parentheses value-initialize the block to zero, and that zero supplies every list's
    // terminator.
    return new std::uint8_t[size]();
}

void ZQItemIDList::Free(std::uint8_t* list)
{
    delete[] list;
}

std::uint8_t* ZQItemIDList::Copy(const std::uint8_t* list)
{
    if (!list)
        return nullptr;
    const std::size_t size = GetSize(list);
    std::uint8_t* copy = AllocZeroed(size);
    // Only the item bytes are copied; the zero fill adds a fresh terminator. Items after a damaged
    // size word are dropped.
    std::memcpy(copy, list, size - kSizeWord);
    return copy;
}

std::uint8_t* ZQItemIDList::CopyFirst(const std::uint8_t* list)
{
    if (!list)
        return nullptr;
    const std::size_t first = ItemSize(list);
    // For an empty list `first` is 0, so the result is just a 2-byte terminator.
    std::uint8_t* copy = AllocZeroed(first + kSizeWord);
    std::memcpy(copy, list, first);
    return copy;
}

std::uint8_t* ZQItemIDList::Concat(const std::uint8_t* first, const std::uint8_t* second)
{
    if (!first)
        return Copy(second);
    if (!second)
        return Copy(first);
    const std::size_t head = ItemBytes(first);
    const std::size_t tail = ItemBytes(second);
    // With head 9 and tail 4, 15 bytes are allocated. Both source terminators are dropped and the
    // zero fill ends the joined list.
    std::uint8_t* joined = AllocZeroed(head + tail + kSizeWord);
    std::memcpy(joined, first, head);
    std::memcpy(joined + head, second, tail);
    return joined;
}

const std::uint8_t* ZQItemIDList::FindLast(const std::uint8_t* list)
{
    if (!list || ItemSize(list) == 0)
        return nullptr;
    const std::uint8_t* last = list;
    for (const std::uint8_t* item = list; ItemSize(item) != 0; item += ItemSize(item))
        last = item;
    return last;
}

std::size_t ZQItemIDList::GetSize(const std::uint8_t* list)
{
    return list ? ItemBytes(list) + kSizeWord : 0;
}

int ZQItemIDList::GetCount(const std::uint8_t* list)
{
    int count = 0;
    for (const std::uint8_t* item = list; item && ItemSize(item) != 0; item += ItemSize(item))
        ++count;
    return count;
}

std::string ZQItemIDList::ItemText(const std::uint8_t* item)
{
    const std::size_t size = ItemSize(item);
    // The text is the item's bytes after its 2-byte size word.
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(item + kSizeWord), size - kSizeWord);
}

std::uint8_t* ParsePathToItemIDList(const ZQPath& path)
{
    if (!path.IsAbsolute() || !path.Exists())
        return nullptr;
    std::vector<std::string> components;
    std::size_t position = 0;
    // GetNextComponent returns "" once the path is used up, which ends the loop.
    for (std::string component = path.GetNextComponent(position); !component.empty();
         component = path.GetNextComponent(position)) {
        // The item's 2-byte word plus its text must stay within 65535 so WriteSize can store the
        // size.
        if (kSizeWord + component.size() > kMaxItem)
            return nullptr;
        components.push_back(std::move(component));
    }
    return components.empty() ? nullptr : BuildList(components);
}

std::string GetItemDisplayName(const ZQPath& folder, const std::uint8_t* list, unsigned int form)
{
    if (!list || ItemSize(list) == 0)
        return {};
    if (form & ZQItemIDList::kForParsing) {
        std::string path = folder;
        // For kForParsing, each item's component is joined onto `folder` in turn; every other form
        // yields only the last item's text.
        for (const std::uint8_t* item = list; ItemSize(item) != 0; item += ItemSize(item))
            path = ZQPath::Join(path, ZQItemIDList::ItemText(item));
        return path;
    }
    return ZQItemIDList::ItemText(ZQItemIDList::FindLast(list));
}
