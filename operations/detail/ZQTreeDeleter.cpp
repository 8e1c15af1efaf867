#include "operations/detail/ZQTreeDeleter.h"

#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TreeApi.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zqoperations::detail {

namespace {

using enum ZQFileOperator::Result;

// More threads gain little: the entries of one folder share its lock, and
// the volume's journal is one.
constexpr std::size_t kMaxThreads = 4;

// One folder of the tree. It stays open until every folder below it is
// done, since they are opened and removed relative to it.
struct Node {
    Node* parent = nullptr;
    std::string name;  // in the parent
    ZQPath path;
    plat::HANDLE folder = plat::INVALID_HANDLE_VALUE;
    /// Its own listing plus each subfolder not yet done.
    std::atomic<int> pending{1};
    /// Something inside stays, so the folder cannot go.
    std::atomic<bool> left{false};
};

// One run over a tree: a stack of folders to empty, served by the calling
// thread and helpers started as folders turn up.
class DeleteRun {
public:
    DeleteRun(ZQEngineSlot& slot, ZQReportLines lines, const ZQPath& top);
    ~DeleteRun();
    DeleteRun(const DeleteRun&) = delete;
    DeleteRun& operator=(const DeleteRun&) = delete;

    /// Empties the top folder; false when it could not be listed (the code in `*error`).
    bool Empty(plat::DWORD* error);

private:
    void Work();
    void Process(Node& node);
    bool List(Node& node, std::vector<plat::TreeEntry>& entries);
    void Entry(Node& node, const plat::TreeEntry& entry);
    void DeleteFile(Node& node, const plat::TreeEntry& entry);
    void LeaveWithReason(Node& node, const std::string& reason, const std::string& what);
    void Push(std::unique_ptr<Node> node);
    void Finish(Node& node);
    void Complete(Node& node);

    ZQEngineSlot& m_slot;
    ZQReportLines m_lines;
    Node m_top;
    plat::DWORD m_topError = 0;

    std::mutex m_lock;  // guards the four fields below
    std::condition_variable m_changed;
    std::vector<Node*> m_stack;
    std::vector<std::unique_ptr<Node>> m_nodes;
    bool m_done = false;
    std::vector<std::thread> m_helpers;
};

DeleteRun::DeleteRun(ZQEngineSlot& slot, ZQReportLines lines, const ZQPath& top) : m_slot(slot), m_lines(lines)
{
    m_top.path = top;
}

DeleteRun::~DeleteRun()
{
    for (std::thread& helper : m_helpers)
        helper.join();
}

bool DeleteRun::Empty(plat::DWORD* error)
{
    Process(m_top);
    Work();
    *error = m_topError;
    return m_topError == 0;
}

void DeleteRun::Work()
{
    for (;;) {
        Node* node = nullptr;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_changed.wait(hold, [this] { return m_done || !m_stack.empty(); });
            if (m_stack.empty())
                return;
            node = m_stack.back();
            m_stack.pop_back();
        }
        Process(*node);
    }
}

void DeleteRun::Push(std::unique_ptr<Node> node)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Node* pushed = node.get();
    m_nodes.push_back(std::move(node));
    m_stack.push_back(pushed);
    if (m_helpers.size() + 1 < kMaxThreads) {
        try {
            m_helpers.emplace_back([this] {
                try {
                    Work();
                } catch (...) {
                    // Work only takes folders off the stack; what it was
                    // given is finished by Process however that ends.
                }
            });
        } catch (...) {
            // No helper: the threads there are serve the stack alone.
        }
    }
    m_changed.notify_one();
}

// Opens and lists the folder. A mount point (or a folder that became a
// link meanwhile) is not entered at all, the top folder included.
bool DeleteRun::List(Node& node, std::vector<plat::TreeEntry>& entries)
{
    entries.clear();
    node.folder = node.parent ? plat::OpenTreeSubfolder(node.parent->folder, node.name, plat::TREE_LIST_STORED_ATTRIBUTES)
                              : plat::OpenTreeFolder(node.path, plat::TREE_LIST_STORED_ATTRIBUTES |
                                                                    plat::TREE_OPEN_AS_ENTERED);
    if (node.folder == plat::INVALID_HANDLE_VALUE)
        return false;
    plat::TreeEntry entry;
    while (plat::NextTreeEntry(node.folder, &entry))
        entries.push_back(entry);
    if (plat::GetLastError() == plat::ERROR_NO_MORE_FILES)
        return true;
    const plat::DWORD error = plat::GetLastError();
    plat::CloseHandle(node.folder);
    node.folder = plat::INVALID_HANDLE_VALUE;
    plat::SetLastError(error);
    return false;
}

void DeleteRun::Process(Node& node)
{
    try {
        std::vector<plat::TreeEntry> entries;
        if (!node.parent) {
            if (!List(node, entries))
                m_topError = plat::GetLastError();
        } else {
            bool mountPoint = false;
            plat::DWORD error = 0;
            const ZQStepEnd end = m_slot.RunStep("ディレクトリ削除:" + node.name, [&] {
                if (List(node, entries))
                    return true;
                mountPoint = plat::GetLastError() == plat::ERROR_REPARSE_POINT_ENCOUNTERED;
                return mountPoint;
            }, &error);
            if (mountPoint)
                LeaveWithReason(node, "マウントポイントのため削除しません:", node.path.GetText());
            else if (ZQEngineSlot::IsReported(end, error))
                LeaveWithReason(node, ZQEngineSlot::FailureText("削除", error) + ":", node.path.GetText());
            else if (end != ZQStepEnd::kDone)
                node.left = true;
        }
        if (node.folder == plat::INVALID_HANDLE_VALUE)
            node.left = true;
        for (const plat::TreeEntry& entry : entries) {
            if (m_slot.WaitWhilePausedThenCancelled()) {
                node.left = true;
                break;
            }
            m_slot.SetCurrentItem(entry.name);
            Entry(node, entry);
        }
    } catch (...) {
        // Out of memory or the like: what is not done stays.
        node.left = true;
    }
    Finish(node);
}

void DeleteRun::LeaveWithReason(Node& node, const std::string& reason, const std::string& what)
{
    m_slot.ReportFailure(ZQTreeDeleter::Line(m_lines, reason + what));
    node.left = true;
}

void DeleteRun::Entry(Node& node, const plat::TreeEntry& entry)
{
    if (entry.attributes & plat::FILE_ATTRIBUTE_SYSTEM) {
        LeaveWithReason(node, "システム属性のため削除しません:", entry.name);
        return;
    }
    const bool folder = IsDirectoryEntry(entry.attributes) && !IsDirectoryLink(entry.attributes);
    if (!folder) {
        DeleteFile(node, entry);
        return;
    }
    auto child = std::make_unique<Node>();
    child->parent = &node;
    child->name = entry.name;
    child->path = ZQPath(node.path, entry.name);
    // Counted before it can be taken: a subfolder done at once must not
    // find its parent done too.
    ++node.pending;
    try {
        Push(std::move(child));
    } catch (...) {
        --node.pending;
        throw;
    }
}

// A file, a link (never what it points at) or a special file.
void DeleteRun::DeleteFile(Node& node, const plat::TreeEntry& entry)
{
    const std::string caption = IsDirectoryLink(entry.attributes) ? "リンク削除" : "ファイル削除:" + entry.name;
    plat::DWORD error = 0;
    const ZQStepEnd end =
        m_slot.RunStep(caption, [&] { return plat::DeleteTreeEntry(node.folder, entry.name) != plat::FALSE; }, &error);
    if (ZQEngineSlot::IsReported(end, error))
        LeaveWithReason(node, ZQEngineSlot::FailureText("削除", error) + ":", ZQPath(node.path, entry.name).GetText());
    else if (end != ZQStepEnd::kDone)
        node.left = true;
}

void DeleteRun::Finish(Node& node)
{
    if (--node.pending == 0)
        Complete(node);
}

// Every folder below is done: the folder's handle goes, and the folder
// itself goes from its parent unless something inside stays.
void DeleteRun::Complete(Node& node)
{
    if (node.folder != plat::INVALID_HANDLE_VALUE) {
        plat::CloseHandle(node.folder);
        node.folder = plat::INVALID_HANDLE_VALUE;
    }
    Node* parent = node.parent;
    if (!parent) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_changed.notify_all();
        return;
    }
    if (node.left || m_slot.WaitWhilePausedThenCancelled()) {
        parent->left = true;
    } else {
        plat::DWORD error = 0;
        const ZQStepEnd end = m_slot.RunStep("ディレクトリ削除:" + node.name, [&] {
            return plat::RemoveTreeFolder(parent->folder, node.name) != plat::FALSE;
        }, &error);
        if (ZQEngineSlot::IsReported(end, error))
            LeaveWithReason(*parent, ZQEngineSlot::FailureText("削除", error) + ":", node.path.GetText());
        else if (end != ZQStepEnd::kDone)
            parent->left = true;
    }
    Finish(*parent);
}

// Removes the emptied top folder; a read-only one is made writable first,
// as the user asked for it to go.
bool RemoveTop(const ZQPath& directory, plat::DWORD* error)
{
    if (plat::RemoveDirectory(directory))
        return true;
    *error = plat::GetLastError();
    ClearAttributes(directory);
    return plat::RemoveDirectory(directory) != plat::FALSE;
}

}  // namespace

int ZQTreeDeleter::Run(const ZQPath& directory)
{
    m_topError = 0;
    m_listed = false;
    if (directory.IsEmpty()) {
        m_topError = plat::ERROR_PATH_NOT_FOUND;
        return kFailed;
    }
    {
        DeleteRun run(m_slot, m_lines, directory);
        if (!run.Empty(&m_topError))
            return kFailed;
    }
    m_listed = true;
    if (m_slot.IsAborted())
        return kFailed;
    if (m_slot.WaitWhilePausedThenCancelled())
        return kCancelled;
    // Tried even when something inside stayed: the caller reports why the
    // folder is still there.
    if (!RemoveTop(directory, &m_topError))
        return kFailed;
    m_topError = 0;
    return kDone;
}

std::string ZQTreeDeleter::Line(ZQReportLines lines, const std::string& text)
{
    return lines == ZQReportLines::kBelowItem ? "\r\n" + text : text + "\r\n";
}

namespace {

std::string BelowItem(const std::string& text)
{
    return ZQTreeDeleter::Line(ZQReportLines::kBelowItem, text);
}

// Removes the link that stands where a folder is replaced. A mount point
// there is left as it is; nothing is written into either when it stays.
int RemoveReplacedLink(ZQEngineSlot& slot, const ZQPath& link)
{
    bool mountPoint = false;
    plat::DWORD error = 0;
    const ZQStepEnd end = slot.RunStep("リンク削除", [&] {
        if (plat::RemoveTreeLink(link))
            return true;
        mountPoint = plat::GetLastError() == plat::ERROR_REPARSE_POINT_ENCOUNTERED;
        return mountPoint;
    }, &error);
    if (mountPoint) {
        slot.ReportFailure(BelowItem("マウントポイントのため削除しません:" + link.GetText()));
        return kSkipped;
    }
    if (ZQEngineSlot::IsReported(end, error))
        slot.ReportFailure(BelowItem(ZQEngineSlot::FailureText("削除", error) + ":" + link.GetText()));
    switch (end) {
    case ZQStepEnd::kDone:
        return kDone;
    case ZQStepEnd::kIgnored:
        return kSkipped;
    case ZQStepEnd::kCancelled:
        return kCancelled;
    case ZQStepEnd::kAborted:
        break;
    }
    return kFailed;
}

}  // namespace

int DeleteBeforeReplacing(ZQEngineSlot& slot, const ZQPath& folder, const ZQPath& source)
{
    // Checked first: a link is removed as a link whatever it leads to (the
    // source's own folder too), and a mount point is never entered.
    if (IsDirectoryLink(AttributesOf(folder)))
        return RemoveReplacedLink(slot, folder);
    // Never when one holds the other: deleting the folder would take the
    // source with it. The copy then adds to it.
    if (LiesInside(folder, source) || LiesInside(source, folder))
        return kDone;
    const int failuresBefore = slot.GetFailureCount();
    ZQTreeDeleter deleter(slot, ZQReportLines::kBelowItem);
    const int result = deleter.Run(folder);
    if (result == kCancelled)
        return kCancelled;
    if (slot.IsAborted())
        return kFailed;
    if (result == kFailed && slot.GetFailureCount() == failuresBefore)
        slot.ReportFailure(BelowItem(ZQEngineSlot::FailureText("削除", deleter.TopError()) + ":" + folder.GetText()));
    // Became a link or a mount point since it was looked at: not entered, so not written into either.
    if (!deleter.Listed() && deleter.TopError() == plat::ERROR_REPARSE_POINT_ENCOUNTERED)
        return kSkipped;
    return kDone;
}

}  // namespace zqoperations::detail
