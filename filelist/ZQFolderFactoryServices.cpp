#include "filelist/ZQFolderFactoryServices.h"

namespace {

ZQFolderFactoryServices* g_installed = nullptr;

}  // namespace

ZQFolderFactoryServices* FolderFactoryServices()
{
    return g_installed;
}

ZQFolderFactoryServices* SetFolderFactoryServices(ZQFolderFactoryServices* services)
{
    ZQFolderFactoryServices* previous = g_installed;
    g_installed = services;
    return previous;
}
