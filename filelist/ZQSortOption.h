#pragma once
// How a listing is ordered: one sort key and direction, then the groups
// that are pulled to the front (attribute groups, new items, priority
// extensions, directories). Every drive, network paths as a whole and the
// empty path have a default option in the registry section "DefaultSort",
// which a listing follows while its automatic sort is on.
//
// A value type; copy it freely.

#include "common/ZQPath.h"

#include <cstdint>
#include <string>

class ZQSortOption {
public:
    /// Sort keys.
    enum Key : int {
        kByName = 0,
        kByExtension = 1,
        kByWriteTime = 2,
        kBySize = 3,
        kByCreationTime = 4,
        kByAccessTime = 5,
        /// The order the folder is read in.
        kDiskOrder = 6,
    };

    /// Attribute groups (the attribute bits, plus directories).
    static constexpr std::uint32_t kGroupReadOnly = 0x1;
    static constexpr std::uint32_t kGroupHidden = 0x2;
    static constexpr std::uint32_t kGroupSystem = 0x4;
    static constexpr std::uint32_t kGroupDirectories = 0x10;
    static constexpr std::uint32_t kGroupArchive = 0x20;
    /// Group flags: items flagged new come first.
    static constexpr std::uint32_t kNewFirst = 0x1;

    static constexpr int kDefaultKey = kByName;
    static constexpr std::uint32_t kDefaultAttributes = kGroupReadOnly | kGroupDirectories;
    static constexpr const char* kDefaultExtensions = "lzh;zip";

    /// Empty path and priority list, key 0, nothing reversed or grouped.
    ZQSortOption() = default;
    virtual ~ZQSortOption() = default;
    ZQSortOption(const ZQSortOption&) = default;
    ZQSortOption& operator=(const ZQSortOption&) = default;

    /// The default option of the drive of `path`, read from the registry
    /// (missing values take the defaults).
    static ZQSortOption ForPath(const ZQPath& path);
    void Assign(const ZQSortOption& other) { *this = other; }
    /// Writes the five values under the prefix of the option's path; false
    /// when the store refused one.
    bool Save() const;

    /// The value-name prefix of a path: "temp" for the empty path, "_" for a
    /// network path, else the drive letter in upper case: "c:\x" ⇒ "C".
    static std::string RegistryPrefix(const ZQPath& path);

    const ZQPath& GetPath() const { return m_path; }
    void SetPath(const ZQPath& path) { m_path = path; }
    int GetKey() const { return m_key; }
    void SetKey(int key) { m_key = key; }
    bool IsReverse() const { return (m_reverse & 1) != 0; }
    void SetReverse(bool reverse) { m_reverse = reverse ? 1 : 0; }
    std::uint32_t GetAttributeGroups() const { return m_attributeGroups; }
    void SetAttributeGroups(std::uint32_t groups) { m_attributeGroups = groups; }
    std::uint32_t GetGroupFlags() const { return m_groupFlags; }
    void SetGroupFlags(std::uint32_t flags) { m_groupFlags = flags; }
    /// Extensions separated by ";", in the order their files come first.
    const std::string& GetPriorityExtensions() const { return m_priorityExtensions; }
    void SetPriorityExtensions(const std::string& extensions) { m_priorityExtensions = extensions; }

private:
    ZQPath m_path;
    int m_key = kByName;
    std::uint32_t m_reverse = 0;
    std::uint32_t m_attributeGroups = 0;
    std::uint32_t m_groupFlags = 0;
    std::string m_priorityExtensions;
};
