#include "archiverwrap/ZQDLL.h"

ZQDLL::~ZQDLL()
{
    Unload();
}

bool ZQDLL::Load(const std::string& file)
{
    return LoadWith(plat::LoadLibrary, file);
}

bool ZQDLL::LoadInstance(const std::string& file)
{
    return LoadWith(plat::LoadLibraryInstance, file);
}

bool ZQDLL::LoadWith(plat::HMODULE (*load)(const std::string&), const std::string& file)
{
    Unload();
    // An empty path would otherwise mean "search": never load from where
    // the program did not look itself.
    if (file.empty())
        return false;
    m_module = load(file);
    m_loaded = m_module != nullptr ? 1 : 0;
    return m_loaded != 0;
}

void ZQDLL::Unload()
{
    if (m_module != nullptr)
        plat::FreeLibrary(m_module);
    m_module = nullptr;
    m_loaded = 0;
}
