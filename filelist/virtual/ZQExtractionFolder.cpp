#include "filelist/virtual/ZQExtractionFolder.h"

#include "platform/FileApi.h"
#include "workers/ZQWorkThread.h"

#include <condition_variable>
#include <deque>

namespace {

// Deletes the folders handed to it, one after the other, on a thread of
// its own, until it is told to finish: then it deletes what is left and
// ends. It is no registered worker, so it never holds up closing the
// program; the program waits for it on its way out instead.
class FolderRemover final : public ZQWorkThread {
public:
    FolderRemover() : ZQWorkThread("ZQExtractionFolder remover") {}

    void Add(std::unique_ptr<ZQTempDir> folder)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_folders.push_back(std::move(folder));
        }
        m_added.notify_one();
    }

    /// Returns once every folder handed over is deleted and the thread has ended.
    void Finish()
    {
        RequestStop();
        {
            std::lock_guard<std::mutex> hold(m_lock);
        }
        m_added.notify_one();
        StopAndWait();
    }

protected:
    bool Run() override
    {
        while (true) {
            std::unique_ptr<ZQTempDir> next;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_added.wait(hold, [this] { return !m_folders.empty() || StopRequested(); });
                if (m_folders.empty())
                    return true;
                next = std::move(m_folders.front());
                m_folders.pop_front();
            }
            // Its destructor deletes the folder with everything in it.
            next.reset();
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_added;
    std::deque<std::unique_ptr<ZQTempDir>> m_folders;
};

std::mutex g_removerLock;
// The running remover while folders are deleted in the background.
ZQWorkThreadRef g_remover;

// "docs" ⇒ true for "docs" and "docs\a.txt", false for "docs2\a.txt".
bool IsOrInside(const std::string& name, const std::string& folder)
{
    return name.starts_with(folder) && (name.size() == folder.size() || name[folder.size()] == '\\');
}

}  // namespace

ZQExtractionFolder::ZQExtractionFolder() : m_folder(std::make_unique<ZQTempDir>()) {}

ZQExtractionFolder::~ZQExtractionFolder()
{
    if (m_kept || GetPath().IsEmpty())
        return;
    std::lock_guard<std::mutex> hold(g_removerLock);
    // Most folder objects never extract anything (snapshots and clones make
    // a folder before they take over another's): an empty one goes here.
    if (!g_remover || plat::RemoveDirectory(GetPath()))
        return;
    static_cast<FolderRemover*>(g_remover.Get())->Add(std::move(m_folder));
}

void ZQExtractionFolder::DeleteInBackground(bool background)
{
    ZQWorkThreadRef finishing;
    {
        std::lock_guard<std::mutex> hold(g_removerLock);
        if (background && !g_remover) {
            auto* remover = new FolderRemover;
            ZQWorkThreadRef ref = remover->GetSelfRef();
            if (remover->Start()) {
                g_remover = ref;
            } else {
                ref.Reset();
                delete remover;
            }
        } else if (!background) {
            finishing = std::move(g_remover);
        }
    }
    if (finishing)
        static_cast<FolderRemover*>(finishing.Get())->Finish();
}

void ZQExtractionFolder::Keep()
{
    m_kept = true;
    m_folder->Keep();
}

std::set<std::string> ZQExtractionFolder::GetExtracted() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_extracted;
}

bool ZQExtractionFolder::IsExtracted(const std::string& member) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_extracted.count(member) != 0;
}

void ZQExtractionFolder::AddExtracted(const std::vector<std::string>& members)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_extracted.insert(members.begin(), members.end());
}

void ZQExtractionFolder::RenameExtracted(const std::string& member, const std::string& renamed)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::set<std::string> carried;
    for (auto it = m_extracted.begin(); it != m_extracted.end();) {
        if (!IsOrInside(*it, member)) {
            ++it;
            continue;
        }
        carried.insert(renamed + it->substr(member.size()));
        it = m_extracted.erase(it);
    }
    m_extracted.merge(carried);
}

bool ZQExtractionFolder::IsSavedAlready(const std::string& member, std::uint64_t writeTime) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_saved.find(member);
    return found != m_saved.end() && found->second == writeTime;
}

void ZQExtractionFolder::NoteSaved(const std::string& member, std::uint64_t writeTime)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_saved[member] = writeTime;
}
