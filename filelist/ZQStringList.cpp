/*
 * Stores each entry under its index key in a profile section; Save and Load walk the same indices,
 * so Load fills only as many entries as the list already holds.
 */
#include "filelist/ZQStringList.h"

#include "platform/Profile.h"

#include <cstdio>

void ZQStringList::Resize(int size)
{
    m_strings.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
}

bool ZQStringList::Save(const std::string& section) const
{
    bool saved = true;
    // The write runs before "&& saved", so one failure does not skip the entries after it.
    for (int i = 0; i < GetSize(); ++i)
        saved = plat::WriteProfileString(section, KeyOf(i), m_strings[i]) && saved;
    return saved;
}

void ZQStringList::Load(const std::string& section)
{
    for (int i = 0; i < GetSize(); ++i)
        m_strings[i] = plat::GetProfileString(section, KeyOf(i));
}

const std::string& ZQStringList::GetAt(int index) const
{
    static const std::string kEmpty;
    return index >= 0 && index < GetSize() ? m_strings[index] : kEmpty;
}

std::string ZQStringList::KeyOf(int index)
{
    char key[16];
    std::snprintf(key, sizeof key, "%3d", index);
    return key;
}
