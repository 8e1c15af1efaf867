/*
 * Wraps a visitor in a post that owns it; when the post runs on the user-interface thread it looks
 * the factory up then, and applies the visitor, or does nothing if the factory is gone, the
 * visitor going with the post.
 */
#include "filelist/ZQVisitorPost.h"

#include "common/ZQUiService.h"
#include "filelist/ZQFileListVisitor.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryVisitor.h"

namespace {

class FileListPost final : public ZQUiVisitor {
public:
    FileListPost(int paneCode, std::unique_ptr<ZQFileListVisitor> visitor)
        : m_paneCode(paneCode), m_visitor(std::move(visitor))
    {
    }

    void Visit() override
    {
        ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        if (!factory)
            return;
        // Panes are resolved when the post runs, not when it is made, so kPaneActive means the
        // pane active at that moment; the same visitor is applied to each pane in turn, skipping a
        // pane without a current folder object.
        for (int pane : factory->ResolvePaneCode(m_paneCode)) {
            if (ZQFileOperator* list = factory->GetCurrentList(pane))
                list->Accept(*m_visitor);
        }
    }

private:
    int m_paneCode;
    std::unique_ptr<ZQFileListVisitor> m_visitor;
};

class FolderFactoryPost final : public ZQUiVisitor {
public:
    explicit FolderFactoryPost(std::unique_ptr<ZQFolderFactoryVisitor> visitor) : m_visitor(std::move(visitor)) {}

    void Visit() override
    {
        if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
            m_visitor->Visit(*factory);
    }

private:
    std::unique_ptr<ZQFolderFactoryVisitor> m_visitor;
};

}  // namespace

bool PostFileListVisitor(int paneCode, std::unique_ptr<ZQFileListVisitor> visitor)
{
    if (!visitor)
        return false;
    return ZQUi().Post(std::make_unique<FileListPost>(paneCode, std::move(visitor)));
}

bool PostFolderFactoryVisitor(std::unique_ptr<ZQFolderFactoryVisitor> visitor)
{
    if (!visitor)
        return false;
    return ZQUi().Post(std::make_unique<FolderFactoryPost>(std::move(visitor)));
}
