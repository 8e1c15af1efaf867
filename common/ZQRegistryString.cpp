/*
 * Opens the key, reads one value into a local string and closes the key before returning, so the
 * caller's text changes only when the read succeeds.
 */
#include "common/ZQRegistryString.h"

#include <utility>

plat::LONG ReadRegistryString(plat::HKEY root, const std::string& subKey, const std::string& name,
                              std::string& text)
{
    plat::HKEY key = nullptr;
    plat::LONG error = plat::RegOpenKeyEx(root, subKey, &key);
    if (error != plat::ERROR_SUCCESS)
        return error;
    std::string data;
    error = plat::RegQueryValueEx(key, name, nullptr, &data);
    plat::RegCloseKey(key);
    if (error == plat::ERROR_SUCCESS)
        text = std::move(data);
    return error;
}
