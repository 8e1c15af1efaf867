#include "filelist/ZQCleanUpFileList.h"

ZQCleanUpFileList::ZQCleanUpFileList() : ZQWorkThread("clean up files") {}

bool ZQCleanUpFileList::Run()
{
    if (!m_list)
        return false;
    m_list.reset();
    return true;
}
