#include "filelist/virtual/ZQExtractionFolder.h"

#include "filelist/ZQCleanUpFileList.h"
#include "platform/FileApi.h"

namespace {

std::atomic<bool> g_background{false};

// "docs" ⇒ true for "docs" and "docs\a.txt", false for "docs2\a.txt".
bool IsOrInside(const std::string& name, const std::string& folder)
{
    return name.starts_with(folder) && (name.size() == folder.size() || name[folder.size()] == '\\');
}

}  // namespace

ZQExtractionFolder::ZQExtractionFolder() : m_folder(std::make_unique<ZQTempDir>()) {}

ZQExtractionFolder::~ZQExtractionFolder()
{
    if (m_kept || !g_background || GetPath().IsEmpty())
        return;
    // Most folder objects never extract anything (snapshots and clones make
    // a folder before they take over another's): an empty one goes here.
    if (plat::RemoveDirectory(GetPath()))
        return;
    auto* thread = new ZQCleanUpFileList;
    thread->SetList(std::move(m_folder));
    StartCleanUp(thread);
}

void ZQExtractionFolder::DeleteInBackground(bool background)
{
    g_background = background;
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
