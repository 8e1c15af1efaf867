#pragma once
// Item-ID lists, in the byte layout the shell gives them: a sequence of
// items, each starting with its 16-bit total size in bytes (little-endian,
// the size word included), ended by a 16-bit zero. An item's content is our
// own: the UTF-8 text of one path component, the root ("C:\",
// "\\srv\share") first. ZQItemIDList owns one list and converts between
// paths and lists; the static members do the list arithmetic on lists they
// do not own.
//
// A folder is named by its path in program grammar; the empty path is the
// desktop, the folder above every root. A path parses only when the entry
// exists, as the shell parses it.
//
// A size word below 2 ends a list wherever it stands, so no walk runs past
// a damaged item. Lists are plain bytes: any thread may use its own.

#include "common/ZQPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZQItemIDList {
public:
    /// The forms of a display name (the shell's SHGDN values).
    enum DisplayForm : unsigned int {
        kNormal = 0,
        kInFolder = 1,
        kForParsing = 0x8000,
    };

    ZQItemIDList() = default;
    /// Takes ownership of `list` (null: empty). It must come from AllocZeroed,
    /// Copy, CopyFirst, Concat or Detach.
    explicit ZQItemIDList(std::uint8_t* list);
    ~ZQItemIDList();
    ZQItemIDList(const ZQItemIDList&) = delete;
    ZQItemIDList& operator=(const ZQItemIDList&) = delete;

    /// The owned list; null when empty.
    const std::uint8_t* Get() const { return m_list; }

    /// The list of `path` from the desktop; false (and an empty list) when
    /// the path cannot be parsed.
    bool Parse(const ZQPath& path);
    /// Parses `path`, then binds to the parent of its last item: `folder`
    /// becomes the folder holding that item and the list holds the last
    /// item alone. When the path cannot be parsed: false, and the old list
    /// and `folder` stay.
    bool ParseWithFolder(const ZQPath& path, ZQPath& folder);
    /// Starting at `folder`, walks into each item but the last; the list
    /// keeps the rest (normally the last item alone, relative to the folder
    /// reached). A step that is no directory stops the walk there.
    void BindToParent(ZQPath& folder);
    /// The list becomes itself followed by `relative`; false when that
    /// gives no list.
    bool Append(const std::uint8_t* relative);
    /// Cuts the last item off; false for an empty list.
    bool RemoveLast();
    /// The list becomes a copy of `other`'s.
    void Assign(const ZQItemIDList& other);
    /// Takes ownership of `list`, freeing the old one.
    void Attach(std::uint8_t* list);
    /// Gives up ownership; the caller frees the list with Free.
    std::uint8_t* Detach();
    /// The in-folder name of the list in `folder`.
    std::string GetDisplayName(const ZQPath& folder) const;

    // List arithmetic.

    /// A zero-filled block of `size` bytes.
    static std::uint8_t* AllocZeroed(std::size_t size);
    static void Free(std::uint8_t* list);
    /// A copy; null for no list.
    static std::uint8_t* Copy(const std::uint8_t* list);
    /// A new list of the first item alone; only the terminator for an
    /// empty list, null for no list.
    static std::uint8_t* CopyFirst(const std::uint8_t* list);
    /// `first` without its terminator followed by `second` with it.
    static std::uint8_t* Concat(const std::uint8_t* first, const std::uint8_t* second);
    /// The last item; null for none.
    static const std::uint8_t* FindLast(const std::uint8_t* list);
    /// Bytes including the 2-byte terminator; 0 for no list.
    static std::size_t GetSize(const std::uint8_t* list);
    static int GetCount(const std::uint8_t* list);
    /// The component an item holds.
    static std::string ItemText(const std::uint8_t* item);

private:
    std::uint8_t* m_list = nullptr;
};

/// The list of `path` from the desktop; null when the path is not absolute,
/// does not exist or has a component too long for an item. The caller frees
/// it with ZQItemIDList::Free.
std::uint8_t* ParsePathToItemIDList(const ZQPath& path);

/// The name of `list` in `folder` (the desktop when empty): kForParsing
/// gives the full path, the other forms the last item's component; "" for
/// no list or an empty one.
std::string GetItemDisplayName(const ZQPath& folder, const std::uint8_t* list, unsigned int form);
