/*
 * Gives command-slot tests a folder whose capabilities and item names are chosen by the test, and
 * whose operations do no file work. Each operation writes a line to a Log shared by the folder,
 * its clones and the empty folders made from it, then hands that line to the Log's script on the
 * command thread. Destruction is logged too, so a test can check which copies were dropped and
 * whether they were modified. The Log's mutex guards both the call list and the script.
 */
#pragma once
// A folder kind for command-slot tests: chosen capabilities and item names,
// and operations that record their call in a log shared by every copy and
// answer what the test's script does on the command thread.

#include "filelist/ZQNullFiles.h"
#include "operations/ZQCommandThread.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZQFakeFolder final : public ZQNullFiles {
public:
    /// Runs on the command thread for every recorded operation; its answer
    /// is the operation's. Unset: 4.
    using Script = std::function<int(const std::string& call, ZQCommandThread& slot)>;

    // Shared through shared_ptr, so calls from every copy land in one list in the order they were
    // made.
    struct Log {
        std::mutex lock;
        std::vector<std::string> calls;
        Script script;

        // Returns a copy taken under the lock, so a test can read it while the command thread
        // keeps adding to the list.
        std::vector<std::string> Calls()
        {
            std::lock_guard<std::mutex> hold(lock);
            return calls;
        }
        void Add(const std::string& call)
        {
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back(call);
        }
    };

    ZQFakeFolder(std::shared_ptr<Log> log, std::uint32_t capabilities) : m_log(std::move(log)), m_capabilities(capabilities)
    {
    }
    /// A folder at `path` (logical and real) holding items of these names;
    /// a name ending in "\" is a directory.
    static std::unique_ptr<ZQFakeFolder> Make(std::shared_ptr<Log> log, const std::string& path,
                                              std::uint32_t capabilities, const std::vector<std::string>& names)
    {
        // Path and real path are both set to path, so the logged destinations show the given text.
        auto folder = std::make_unique<ZQFakeFolder>(std::move(log), capabilities);
        folder->SetPath(path);
        folder->SetRealPath(path);
        for (std::string name : names) {
            auto item = std::make_unique<ZQFileItem>();
            // For example, "sub\\" becomes a directory item named "sub"; an empty name stays a
            // plain item.
            if (!name.empty() && name.back() == '\\') {
                name.pop_back();
                item->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
            }
            item->SetName(name);
            folder->AddItem(std::move(item));
        }
        return folder;
    }
    // Logs "~" plus the path, with " modified" added when the list was modified, for example
    // "~T:\\x modified".
    ~ZQFakeFolder() override { m_log->Add("~" + GetPath().GetText() + (IsModified() ? " modified" : "")); }

    // The copy keeps the same log and capabilities, so its calls and its destruction are recorded
    // beside the original's.
    std::unique_ptr<ZQFileList> Clone() const override
    {
        auto copy = std::make_unique<ZQFakeFolder>(m_log, m_capabilities);
        copy->CopyFrom(*this);
        return copy;
    }
    std::unique_ptr<ZQFileOperator> NewEmpty() const override
    {
        return std::make_unique<ZQFakeFolder>(m_log, m_capabilities);
    }
    std::uint32_t GetCapabilities() const override { return m_capabilities; }

    int CopyTargets(const ZQFileOperator& destination) override { return Run("CopyTargets " + destination.GetRealPath().GetText()); }
    int CopyInto(ZQFileOperator& source) override { return Run("CopyInto " + source.GetRealPath().GetText()); }
    int MoveTargets(const ZQFileOperator& destination) override { return Run("MoveTargets " + destination.GetRealPath().GetText()); }
    int DeleteTargets() override { return Run("DeleteTargets"); }
    int RecycleTargets() override { return Run("RecycleTargets"); }
    int ChangeTimestamps() override { return Run("ChangeTimestamps"); }
    int ChangeAttributes() override { return Run("ChangeAttributes"); }
    int RenameTargets() override { return Run("RenameTargets"); }
    int CompressTargets(const ZQArchiveRequest& request) override { return Run("CompressTargets " + request.archive.GetText()); }
    int IshConvertTargets(const ZQPath& destination) override { return Run("IshConvertTargets " + destination.GetText()); }
    int ExtractTargets(const ZQPath& destination, bool folderPerArchive, bool overwrite) override
    {
        return Run("ExtractTargets " + destination.GetText() + (folderPerArchive ? " folder" : "") + (overwrite ? " overwrite" : ""));
    }
    int MakeSelfExtracting(const ZQPath& destination) override { return Run("MakeSelfExtracting " + destination.GetText()); }
    // Logs the mark count at call time, so a test can tell how many items were marked when the
    // order was written.
    int WriteSortOrder() override { return Run("WriteSortOrder marks " + std::to_string(GetMarkCount())); }
    int DropFiles(const std::vector<std::string>& paths, plat::DWORD effect) override
    {
        return Run("DropFiles " + Joined(paths) + " effect " + std::to_string(effect));
    }
    int PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect) override
    {
        return Run("PasteFiles " + Joined(paths) + " into " + destination.GetText() + " effect " + std::to_string(effect));
    }
    // Logged without going through Run, so the script is never consulted and the answer is always
    // kDone.
    int DragTargets(plat::DWORD effects) override
    {
        m_log->Add("DragTargets " + std::to_string(effects));
        return kDone;
    }

private:
    // Joins with commas and no trailing separator: {"a", "b"} gives "a,b" and an empty list gives
    // "".
    static std::string Joined(const std::vector<std::string>& paths)
    {
        std::string text;
        for (const std::string& path : paths)
            text += (text.empty() ? "" : ",") + path;
        return text;
    }

    // The line is logged before the script runs, so it is recorded even when the script blocks or
    // cancels.
    int Run(const std::string& call)
    {
        m_log->Add(call);
        Script script;
        {
            // The script is copied under the lock and called outside it, so a script that calls
            // Add or Calls does not try to lock the same non-recursive mutex twice.
            std::lock_guard<std::mutex> hold(m_log->lock);
            script = m_log->script;
        }
        // Without a script, or without a command thread, the operation answers kDone.
        return script && GetCommandThread() ? script(call, *GetCommandThread()) : kDone;
    }

    std::shared_ptr<Log> m_log;
    std::uint32_t m_capabilities;
};
