#pragma once
// A concrete file list for tests (the base's behaviour, cloneable), and
// small helpers to fill one without a disk and to read its order back.

#include "filelist/ZQFileList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class ZQTestFileList : public ZQFileList {
public:
    std::unique_ptr<ZQFileList> Clone() const override
    {
        auto clone = std::make_unique<ZQTestFileList>();
        clone->CopyFrom(*this);
        return clone;
    }
};

/// Adds an item with these values; returns the list's item.
inline ZQFileItem& AddTestItem(ZQFileList& list, const std::string& name, plat::DWORD attributes = 0,
                               std::uint64_t size = 0)
{
    auto item = list.NewItem();
    item->SetName(name);
    item->SetAttributes(attributes);
    item->SetName(name);
    item->SetSize(size);
    ZQFileItem& added = *item;
    list.AddItem(std::move(item));
    return added;
}

/// The names in list order, sort stack included.
inline std::vector<std::string> ItemNames(const ZQFileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.ItemAt(i)->GetNameText());
    return names;
}

inline constexpr plat::DWORD kDir = plat::FILE_ATTRIBUTE_DIRECTORY;

/// Sets an option for one test and puts the old value back after it.
template <class Value>
class ZQOptionScope {
public:
    ZQOptionScope(std::atomic<Value>& option, Value value) : m_option(option), m_old(option.load())
    {
        m_option = value;
    }
    ~ZQOptionScope() { m_option = m_old; }
    ZQOptionScope(const ZQOptionScope&) = delete;
    ZQOptionScope& operator=(const ZQOptionScope&) = delete;

private:
    std::atomic<Value>& m_option;
    Value m_old;
};

/// The list's counters and index agree with its items.
inline void ExpectConsistent(const ZQFileList& list)
{
    int marks = 0;
    int files = 0;
    int directories = 0;
    int readLocks = 0;
    std::uint64_t markedSize = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ZQFileItem& item = *list.ItemAt(i);
        marks += item.IsMarked() ? 1 : 0;
        markedSize += item.IsMarked() ? item.GetSize() : 0;
        readLocks += item.IsReadLocked() ? (item.IsMarked() ? 2 : 1) : 0;
        if (!item.IsDirectory())
            ++files;
        else if (!item.IsParentDir())
            ++directories;
        EXPECT_EQ(list.IndexOfName(item.GetNameText()), i) << item.GetNameText();
    }
    EXPECT_EQ(list.GetMarkCount(), marks);
    EXPECT_EQ(list.GetMarkedSize(), markedSize);
    EXPECT_EQ(list.GetFileCount(), files);
    EXPECT_EQ(list.GetDirectoryCount(), directories);
    EXPECT_EQ(list.GetReadLockCount(), readLocks);
    EXPECT_GE(list.GetStackCount(), 0);
    EXPECT_LE(list.GetStackCount(), list.GetCount());
    EXPECT_TRUE(list.GetCount() == 0 ? list.GetCursor() == 0 : list.IsListedIndex(list.GetCursor()));
}
