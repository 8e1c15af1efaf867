/*
 * ZQScopedDrives saves ZQY_DRIVES, replaces it with a table built from its entries and reloads the
 * drive table, undoing both on destruction. ZQPrivateHome makes a fresh home tree under /tmp and
 * points HOME and six XDG variables into it, recording each old value so that the destructor can
 * restore or unset it.
 */
#include "tests/support/ZQScopedDrives.h"

#include "platform/VolumeApi.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

ZQScopedDrives::ZQScopedDrives(const std::vector<std::pair<char, std::string>>& drives)
{
    if (const char* old = std::getenv("ZQY_DRIVES")) {
        m_hadOld = true;
        m_old = old;
    }
    std::string table;
    for (const auto& [letter, folder] : drives) {
        if (!table.empty())
            table += ';';
        // Entries join as LETTER=FOLDER with ';' between: {{'T', "/tmp/x"}, {'U', "/y"}} gives
        // "T=/tmp/x;U=/y"; no entries give an empty but set variable.
        table += letter;
        table += '=';
        table += folder;
    }
    ::setenv("ZQY_DRIVES", table.c_str(), 1);
    plat::ReloadDriveTable();
}

ZQScopedDrives::~ZQScopedDrives()
{
    if (m_hadOld)
        ::setenv("ZQY_DRIVES", m_old.c_str(), 1);
    else
        ::unsetenv("ZQY_DRIVES");
    plat::ReloadDriveTable();
}

namespace {

const char* const kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                      "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR", "XDG_TEMPLATES_DIR"};

void SaveAndSet(std::vector<std::pair<std::string, std::pair<bool, std::string>>>& saved,
                const std::string& name, const std::string& value)
{
    const char* old = std::getenv(name.c_str());
    // The flag tells an unset variable from an empty one, so the destructor unsets rather than
    // sets to empty.
    saved.push_back({name, {old != nullptr, old ? old : ""}});
    ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace

ZQPrivateHome::ZQPrivateHome()
{
    std::random_device random;
    std::ostringstream name;
    name << "/tmp/zqyhome-" << std::hex << random() << random();
    m_home = name.str();
    const std::string runtime = m_home + "/run";
    for (const char* sub : {"/.config", "/.local/share", "/.cache", "/run", "/Documents", "/Templates"})
        fs::create_directories(m_home + sub);
    // The runtime folder gets mode 0700 exactly, as the XDG base directory rules require of it.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    SaveAndSet(m_saved, kHomeVariables[0], m_home);
    SaveAndSet(m_saved, kHomeVariables[1], m_home + "/.config");
    SaveAndSet(m_saved, kHomeVariables[2], m_home + "/.local/share");
    SaveAndSet(m_saved, kHomeVariables[3], m_home + "/.cache");
    SaveAndSet(m_saved, kHomeVariables[4], runtime);
    SaveAndSet(m_saved, kHomeVariables[5], m_home + "/Documents");
    SaveAndSet(m_saved, kHomeVariables[6], m_home + "/Templates");
}

ZQPrivateHome::~ZQPrivateHome()
{
    // Restoring in reverse order puts back the earliest saved value if one name was ever saved
    // twice.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second.first)
            ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    std::error_code error;
    fs::remove_all(m_home, error);
}
