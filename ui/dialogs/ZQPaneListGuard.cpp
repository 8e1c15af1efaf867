/*
 * Records the pane and the list's serial at construction. Each Current call looks up the factory's
 * present list for that pane and returns it only while its serial still matches.
 */
#include "ui/dialogs/ZQPaneListGuard.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"

ZQPaneListGuard::ZQPaneListGuard(int pane, const ZQFileOperator* list)
    : m_pane(pane), m_serial(list ? list->GetSerial() : 0), m_valid(list != nullptr)
{
}

ZQFileOperator* ZQPaneListGuard::Current() const
{
    if (!m_valid)
        return nullptr;
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQFileOperator* list = factory ? factory->GetCurrentList(m_pane) : nullptr;
    return list && list->GetSerial() == m_serial ? list : nullptr;
}
