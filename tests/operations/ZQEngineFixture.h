#pragma once
// What the copy, move and delete engine tests share: drive T: on a folder
// under /tmp and U: on one under /dev/shm (two volumes), scripted boxes and
// name-clash answers, and a command slot holding a snapshot of a folder
// with chosen items marked.

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQSortOption.h"
#include "filelist/virtual/ZQArchiveFiles.h"
#include "operations/ZQCommandThread.h"
#include "operations/ZQOperationBodies.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "tests/operations/ZQScriptedNameClash.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The names in the host folder `hostFolder`, sorted.
inline std::vector<std::string> Names(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// `folder` opened on the archive `path` and listed as a pane lists it, sorted by name.
inline std::unique_ptr<ZQArchiveFiles> Listed(std::unique_ptr<ZQArchiveFiles> folder, const std::string& path)
{
    folder->SetArchivePath(path);
    folder->SetPath(path);
    EXPECT_TRUE(folder->Open());
    EXPECT_TRUE(folder->Reread()) << path;
    folder->Sort(ZQSortOption());
    return folder;
}

class ZQEngineFixture : public ::testing::Test {
protected:
    void TearDown() override { plat::ClearFaults(); }

    /// A slot holding a snapshot of `folder` with the items `marked` marked
    /// (none: the cursor item `cursor` is the target).
    ZQFileOperator& Snapshot(const std::string& folder, const std::vector<std::string>& marked,
                             const std::string& cursor = {})
    {
        auto list = std::make_unique<ZQNTFS_Files>();
        EXPECT_TRUE(list->Read(folder)) << folder;
        list->Sort(ZQSortOption());  // by name, so that the targets come in a known order
        for (const std::string& name : marked) {
            ZQFileItem* item = list->FindItem(name);
            EXPECT_NE(item, nullptr) << name;
            if (item)
                list->MarkItem(*item);
        }
        if (!cursor.empty())
            list->SetCursor(list->IndexOfName(cursor));
        m_slot = std::make_shared<ZQCommandThread>();
        m_slot->SetSource(std::move(list));
        return *m_slot->GetSource();
    }

    int Copy(const std::string& folder, const std::vector<std::string>& marked, const std::string& destination)
    {
        return m_bodies.CopyMarked(Snapshot(folder, marked), destination);
    }
    int Move(const std::string& folder, const std::vector<std::string>& marked, const std::string& destination)
    {
        return m_bodies.MoveMarked(Snapshot(folder, marked), destination);
    }

    std::string Report() const { return m_slot->GetReport().GetText(); }

    static plat::FileIdentity Identity(const std::string& path)
    {
        plat::FileIdentity identity;
        EXPECT_TRUE(plat::GetFileIdentity(path, &identity)) << path;
        return identity;
    }

    ZQScriptedUiService m_ui;
    ZQScriptedNameClash m_questions;
    ZQTempTree m_tmp;
    ZQTempTree m_shm{std::initializer_list<std::string>{}, "/dev/shm"};
    ZQScopedDrives m_drives{{{'T', m_tmp.Root()}, {'U', m_shm.Root()}}};
    ZQOperationBodies m_bodies;
    std::shared_ptr<ZQCommandThread> m_slot;
};
