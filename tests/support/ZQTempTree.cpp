/*
 * Creates a uniquely named folder under a base folder, fills it through Add and removes it with
 * everything in it in the destructor; every other method maps a relative path onto the root with
 * Host and reads or lists the host file system there. Errors are swallowed into error codes only
 * while naming the root and in the destructor: Add, Names and the constructor's fills throw
 * filesystem errors.
 */
#include "tests/support/ZQTempTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ZQTempTree::ZQTempTree(std::initializer_list<std::string> paths, const std::string& base)
{
    std::random_device random;
    // Up to 100 random names are tried, such as /tmp/zqytest-<hex><hex> for the default base;
    // create_directory returns false for a name that already exists, so a clash just draws another
    // name.
    for (int attempt = 0; attempt < 100 && m_root.empty(); ++attempt) {
        std::ostringstream name;
        name << base << "/zqytest-" << std::hex << random() << random();
        std::error_code error;
        if (fs::create_directory(name.str(), error))
            m_root = name.str();
    }
    // Only reached after 100 failed attempts, so a constructed tree always has a non-empty root.
    if (m_root.empty())
        throw std::runtime_error("cannot create a temporary tree in " + base);
    for (const auto& path : paths)
        Add(path);
}

ZQTempTree::~ZQTempTree()
{
    std::error_code error;
    // The error_code overload keeps the destructor from throwing, even when something cannot be
    // removed.
    fs::remove_all(m_root, error);
}

std::string ZQTempTree::Host(const std::string& relative) const
{
    // An empty relative path gives the root itself rather than the root with a trailing slash.
    return relative.empty() ? m_root : m_root + "/" + relative;
}

void ZQTempTree::Add(const std::string& relative, const std::string& contents)
{
    const fs::path path = Host(relative);
    // A trailing slash, as in "d/sub/", makes only the folder and writes no file.
    if (!relative.empty() && relative.back() == '/') {
        fs::create_directories(path);
        return;
    }
    // Parent folders are made first, so "d/a b.txt" works without "d/" listed; an existing file is
    // truncated and rewritten.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string ZQTempTree::Read(const std::string& relative) const
{
    std::ifstream in(Host(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ZQTempTree::Exists(const std::string& relative) const
{
    std::error_code error;
    // symlink_status rather than status, so a link whose target is gone still counts as existing.
    return fs::symlink_status(Host(relative), error).type() != fs::file_type::not_found;
}

std::vector<std::string> ZQTempTree::Names(const std::string& relative) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Host(relative)))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}
