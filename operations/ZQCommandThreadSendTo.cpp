// The send-to command: the targets go to an entry of the send-to folder.

#include "operations/ZQCommandThread.h"

#include "common/text/ZQCaseFold.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "workers/ZQDirectoryLocks.h"
#include "workers/ZQSendToFolder.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"

namespace {

/// What StartSendTo answers when the entry took the targets without a thread.
constexpr int kHandedOver = 3;

}  // namespace

// The entry name comes from the send-to folder's shown list. An entry without the LNK extension is
// started as a program. A shortcut is read: if its target is a root or a directory, the targets
// are copied or moved there on a command thread; otherwise the shortcut's target is started as a
// program.
int ZQCommandThread::StartSendTo(int index)
{
    // Both routes hand over the source's targets, so without any target there is nothing to send.
    if (!HasTarget())
        return kFailed;
    const std::string name = ZQSendToFolder::ShownEntry(index);
    if (name.empty())
        return kFailed;
    const ZQPath entry(ZQSendToFolder::GetFolder(), name);
    if (!entry.HasExtension("LNK"))
        return StartProgramEntry(entry);
    std::string target;
    if (!FileOperatorServices().ReadShortcutTarget(entry, target))
        return kFailed;
    const ZQPath folder(target);
    // A drive root is accepted alongside ordinary directories, so a shortcut to a whole drive also
    // takes the copy or move route.
    if (folder.IsRoot() || folder.IsDirectory())
        return StartShortcutTarget(folder);
    return StartProgramEntry(target);
}

// The destination folder object is built for the shortcut's target and reloaded from it before the
// slot takes it over. SetDestination replaces any destination the slot held. No folder factory, or
// a kind it cannot build, answers 7 before the slot changes.
int ZQCommandThread::StartShortcutTarget(const ZQPath& target)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    std::unique_ptr<ZQFileOperator> destination = factory ? factory->CreateFolder(target) : nullptr;
    if (!destination)
        return kFailed;
    destination->Reload(target);
    SetDestination(std::move(destination));
    // Within one drive or share the targets move, as a drag would.
    const bool sameRoot = ZQCaseFold::Equal(m_source->GetRealPath().GetRoot(), target.GetRoot());
    // A move takes items out of the source, so the source lock is a write lock then and a read
    // lock for a copy. The destination is always write-locked.
    const Plan plan{"送る", kSourceMode, ZQFileList::kLockRead,
                    sameRoot ? ZQDirectoryLocks::kWrite : ZQDirectoryLocks::kRead, ZQDirectoryLocks::kWrite};
    return Launch(plan, [sameRoot](ZQCommandThread& slot) {
        return sameRoot ? slot.m_source->MoveTargets(*slot.m_destination)
                        : slot.m_source->CopyTargets(*slot.m_destination);
    });
}

// The program path becomes the first argument, followed by each target's host path, joined to the
// source's real folder. A path with no host form answers 7 before anything starts. On success the
// answer is 3, without a thread and without a state change.
int ZQCommandThread::StartProgramEntry(const std::string& program)
{
    std::vector<std::string> argv{plat::ToHost(program)};
    if (argv.front().empty())
        return kFailed;
    const ZQPath folder = m_source->GetRealPath();
    // GetCount serves as the end marker of the FirstTarget/NextTarget walk. With no targets, the
    // program gets only its own path.
    for (int index = m_source->FirstTarget(); index != m_source->GetCount(); index = m_source->NextTarget(index)) {
        std::string host = plat::ToHost(ZQPath::Join(folder, m_source->ItemAt(index)->GetNameText()));
        if (host.empty())
            return kFailed;
        argv.push_back(std::move(host));
    }
    return plat::StartDetachedProcess(argv) ? kHandedOver : kFailed;
}
