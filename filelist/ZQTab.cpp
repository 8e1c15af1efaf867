#include "filelist/ZQTab.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQRetireFolder.h"

#include <utility>

namespace {

std::uint64_t NextTabId()
{
    static std::uint64_t s_last = 0;
    return ++s_last;
}

}  // namespace

std::unique_ptr<ZQTab> ZQTab::Create()
{
    return std::make_unique<ZQTab>();
}

ZQTab::ZQTab() : m_id(NextTabId()) {}

ZQTab::~ZQTab()
{
    RetireFolderObject(std::move(m_list));
}

std::unique_ptr<ZQTab> ZQTab::Clone() const
{
    std::unique_ptr<ZQTab> copy = Create();
    if (!m_list)
        return copy;
    std::unique_ptr<ZQFileList> list = m_list->Clone();
    // Every folder kind clones to its own kind, so the copy is an operator
    // too; the copy takes the mask with the items.
    if (auto* op = dynamic_cast<ZQFileOperator*>(list.get())) {
        list.release();
        copy->m_list.reset(op);
    }
    return copy;
}

void ZQTab::SetList(std::unique_ptr<ZQFileOperator> list)
{
    std::unique_ptr<ZQFileOperator> old = std::exchange(m_list, std::move(list));
    RetireFolderObject(std::move(old));
}

std::unique_ptr<ZQFileOperator> ZQTab::TakeList()
{
    return std::move(m_list);
}
