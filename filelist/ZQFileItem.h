#pragma once
// One entry of a folder listing: a file or directory found on disk, a
// member of an archive or an entry of a file tray. A list (ZQFileList) owns
// its items; the renderers draw them, sorting reorders them, operations work
// on copies of them and the icon reader gives them icons. Items are made
// through the owning list's NewItem, so that a file tray can make its own
// subclass, and are deleted through the virtual destructor.
//
// The name's dot and separator indexes are byte offsets into the name. An
// item belongs to the thread that owns its list; only its icon holder may be
// let go of on any thread.
//
// A folder of 100,000 entries holds 100,000 items: what few items have (a
// comment, an 8.3 name) lives beside the item, and the rest is packed.

#include "common/ZQCountedPtr.h"
#include "common/ZQFileTime.h"
#include "common/ZQPath.h"
#include "filelist/ZQIconHandle.h"
#include "platform/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ZQFileItem {
public:
    /// Item flags.
    enum Flag : std::uint32_t {
        kMarked = 0x1,
        /// New since the list was last updated, or its creation time changed then.
        kNew = 0x2,
        /// The last-access time changed at an update.
        kAccessChanged = 0x4,
        /// The last-write time changed at an update.
        kWriteChanged = 0x8,
        /// A running command changes or removes this item; shown "×".
        kWriteLocked = 0x10,
        /// A running command reads this item; shown "○".
        kReadLocked = 0x20,
        /// The colour holds this item's extension colour.
        kHasColor = 0x40,
    };
    /// The flags an update reports: new, access and write time changed.
    static constexpr std::uint32_t kChangeFlags = kNew | kAccessChanged | kWriteChanged;
    static constexpr std::uint32_t kLockFlags = kWriteLocked | kReadLocked;

    /// Width of the fixed 8.3 layout, without its terminating NUL.
    static constexpr int kShortDisplayWidth = 12;

    /// Times zero, colour 0, no flags, no icon, empty name and comment.
    ZQFileItem() = default;
    virtual ~ZQFileItem() = default;
    ZQFileItem(const ZQFileItem& other);
    /// Copies every member; the icon is shared, not duplicated.
    ZQFileItem& operator=(const ZQFileItem& other);

    /// Takes attributes, times, size and name from a find record, recomputes
    /// the indexes, lays out the 8.3 name, then clears the flags, lets go of
    /// the icon and empties the comment. The colour stays.
    void SetFromFindData(const plat::WIN32_FIND_DATA& data);
    /// The same, taking the name over instead of copying it.
    void SetFromFindData(plat::WIN32_FIND_DATA&& data);

    plat::DWORD GetAttributes() const { return m_attributes; }
    void SetAttributes(plat::DWORD attributes);
    bool IsDirectory() const { return (m_attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool HasAttribute(plat::DWORD attribute) const { return (m_attributes & attribute) != 0; }

    const ZQFileTime& GetCreationTime() const { return m_creationTime; }
    const ZQFileTime& GetAccessTime() const { return m_accessTime; }
    const ZQFileTime& GetWriteTime() const { return m_writeTime; }
    void SetCreationTime(const ZQFileTime& time) { m_creationTime = time; }
    void SetAccessTime(const ZQFileTime& time) { m_accessTime = time; }
    void SetWriteTime(const ZQFileTime& time) { m_writeTime = time; }

    std::uint64_t GetSize() const { return m_size; }
    void SetSize(std::uint64_t size) { m_size = size; }

    const ZQPath& GetName() const { return m_name; }
    const std::string& GetNameText() const { return m_name.GetText(); }
    /// Sets the name and recomputes the dot and separator indexes.
    void SetName(const std::string& name);
    /// The name is ".." (a name of exactly two dots).
    bool IsParentDir() const;

    /// Offset of the dot that starts the extension, -1 when there is none.
    int GetDotIndex() const { return m_dotIndex; }
    /// Offset of the last "\" that is not the name's last character, -1 when none.
    int GetSeparatorIndex() const { return m_separatorIndex; }
    /// The text after the extension dot: "archive.tar.gz" ⇒ "gz"; "" without one.
    std::string GetExtension() const;
    /// Recomputes both indexes from the name and the directory attribute.
    /// Only the last path component counts for the leading-dot rule:
    /// ".profile" ⇒ (-1, -1); ".github\ci.yml" ⇒ dot 10, separator 7;
    /// "dir.x\file" ⇒ (-1, 5); "dir.x\" ⇒ dot 3, separator -1.
    void UpdateNameIndexes();

    /// The 8.3 name laid out in twelve columns: "README  .TXT", "        .   ".
    const char* GetShortDisplay() const;
    /// Lays out `alternateName` (an 8.3 name, "" for none) as above.
    void SetShortDisplay(const std::string& alternateName);

    /// True and the colour (COLORREF 0x00BBGGRR) when kHasColor is set.
    bool GetColor(std::uint32_t& color) const;
    /// Sets the colour and kHasColor.
    void SetColor(std::uint32_t color);
    /// Clears kHasColor; the colour value stays.
    void ClearColor();
    std::uint32_t GetColorValue() const { return m_color; }

    std::uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    void AddFlags(std::uint32_t flags) { m_flags |= flags; }
    void ClearFlags(std::uint32_t flags) { m_flags &= ~flags; }
    bool IsMarked() const { return HasFlag(kMarked); }
    bool IsWriteLocked() const { return HasFlag(kWriteLocked); }
    bool IsReadLocked() const { return HasFlag(kReadLocked); }

    /// Marks the item unless it is ".." or write-locked. Lists mark through
    /// their own operations, which keep the mark count and size.
    void Mark();
    /// Unless ".." or write-locked, inverts the mark; returns the mark bit
    /// afterwards (unchanged when left alone).
    bool ToggleMark();
    /// Clears the mark.
    void Unmark() { ClearFlags(kMarked); }

    const ZQSharedCountedPtr<ZQIconHandle>& GetIcon() const { return m_icon; }
    void SetIcon(const ZQSharedCountedPtr<ZQIconHandle>& icon) { m_icon = icon; }
    void ReleaseIcon() { m_icon.Release(); }

    /// "" without one.
    const std::string& GetComment() const;
    void SetComment(const std::string& comment);

private:
    /// What few items have.
    struct Rare {
        std::string comment;
        std::array<char, kShortDisplayWidth + 2> shortDisplay{};
    };

    /// Everything of SetFromFindData but the name, which is set already.
    void TakeFindRecord(const plat::WIN32_FIND_DATA& data);
    bool CanMark() const { return !IsParentDir() && !IsWriteLocked(); }
    Rare& MakeRare();
    /// Lets go of the rare part once it holds nothing.
    void DropEmptyRare();

    plat::DWORD m_attributes = 0;
    ZQFileTime m_creationTime;
    ZQFileTime m_accessTime;
    ZQFileTime m_writeTime;
    // Offsets into a name: a path has at most a few thousand bytes.
    std::int16_t m_dotIndex = -1;
    std::int16_t m_separatorIndex = -1;
    std::uint64_t m_size = 0;
    ZQPath m_name;
    std::uint32_t m_color = 0;
    std::uint32_t m_flags = 0;
    ZQSharedCountedPtr<ZQIconHandle> m_icon;
    std::unique_ptr<Rare> m_rare;
};
