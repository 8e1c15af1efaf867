/*
 * Writes a shell script that records its pid, working directory, open descriptors, environment and
 * arguments into its own temporary folder and then runs the caller's body; the constructor may
 * also put that folder in front of PATH. The readers each reopen one record file, so they see the
 * latest run that wrote it. WaitForArguments is the one to call first, because args is written
 * after every other record.
 */
#include "tests/support/ZQFakeProgram.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only text that a separator ends: "a\0b\0" gives {"a", "b"}, anything after the last
// separator is dropped, and an empty file gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    return parts;
}

}  // namespace

ZQFakeProgram::ZQFakeProgram(const std::string& name, bool onPath, const std::string& body) : m_onPath(onPath)
{
    std::random_device random;
    // The random number makes a clash between two fakes' folders unlikely.
    m_folder = (fs::temp_directory_path() / ("zqy-fake-" + std::to_string(random()))).string();
    fs::create_directories(m_folder);
    fs::path script = fs::path(m_folder) / name;
    {
        // Arguments NUL-separated, so that any text survives; written last
        // and renamed into place, so a reader never sees half a record.
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "dir='" << m_folder << "'\n"
            << "echo $$ > \"$dir/pid\"\n"
            << "pwd -P > \"$dir/cwd\"\n"
            << "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > \"$dir/files.tmp\"\n"
            << "mv \"$dir/files.tmp\" \"$dir/files\"\n"
            << "cat /proc/$$/environ > \"$dir/env\"\n"
            << "printf '%s\\000' \"$@\" > \"$dir/args.tmp\"\n"
            << "mv \"$dir/args.tmp\" \"$dir/args\"\n"
            << body << "\n";
    }
    // Replaces the mode with owner read, write and execute (0700), which running the script by
    // name needs.
    fs::permissions(script, fs::perms::owner_all);
    if (!m_onPath)
        return;
    const char* old = std::getenv("PATH");
    // With no PATH at all, the program's folder goes before this short default instead.
    m_oldPath = old ? old : "/usr/bin:/bin";
    ::setenv("PATH", (m_folder + ":" + m_oldPath).c_str(), 1);
}

ZQFakeProgram::~ZQFakeProgram()
{
    if (m_onPath)
        ::setenv("PATH", m_oldPath.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::optional<std::vector<std::string>> ZQFakeProgram::WaitForArguments(std::chrono::milliseconds limit) const
{
    fs::path args = fs::path(m_folder) / "args";
    auto end = std::chrono::steady_clock::now() + limit;
    // args appears only by rename, so its existence means it is complete; this polls every 5 ms
    // until then or until limit has passed.
    while (!fs::exists(args)) {
        if (std::chrono::steady_clock::now() > end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Split(ReadAll(args), '\0');
}

std::vector<std::string> ZQFakeProgram::OpenFiles() const
{
    return Split(ReadAll(fs::path(m_folder) / "files"), '\n');
}

std::string ZQFakeProgram::WorkingDirectory() const
{
    std::string text = ReadAll(fs::path(m_folder) / "cwd");
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

int ZQFakeProgram::ProcessId() const
{
    std::ifstream in(fs::path(m_folder) / "pid");
    int pid = 0;
    in >> pid;
    return pid;
}

std::vector<std::string> ZQFakeProgram::Environment() const
{
    return Split(ReadAll(fs::path(m_folder) / "env"), '\0');
}
