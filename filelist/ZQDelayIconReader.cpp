#include "filelist/ZQDelayIconReader.h"

ZQDelayIconReader::ZQDelayIconReader() : ZQWorkThread("IconReader") {}

bool ZQDelayIconReader::Run()
{
    return m_list != nullptr;
}
