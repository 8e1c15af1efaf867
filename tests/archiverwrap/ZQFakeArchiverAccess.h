#pragma once
// Stand-in archiver libraries for the archive command tests: each records
// the command lines it is given (with the names of the response file an
// "@" names), makes the progress reports the test scripts through the
// progress callback installed at that moment, and answers what the test
// says. Installs itself as the archiver access for its lifetime.

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "platform/FileApi.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// One scripted progress report.
struct ZQFakeProgress {
    std::uint32_t state = kArchiverProgressWrite;
    std::uint32_t size = 0;
    std::uint32_t written = 0;
    std::string name;
};

/// What one library does, and what it was asked.
struct ZQFakeLibrary {
    bool usable = false;
    /// Whether a clone can be had when usable.
    bool clonable = true;
    std::function<bool(const std::string&)> accepts = [](const std::string&) { return true; };
    /// The answer of every command (a callback's abort overrides it).
    int answer = 0;
    std::string output;
    std::vector<ZQFakeProgress> progress;
    /// UNLHA32 and CAB32 abort on a callback answer of 0, the others on non-zero.
    bool abortsOnZero = false;
    /// Runs inside each command after the progress, given the line; its
    /// result is the command's answer. Without it: `answer`.
    std::function<int(const std::string&)> respond;

    // Recorded.
    std::vector<std::string> lines;
    /// The names of the response file of each line ("" without one).
    std::vector<std::string> responses;
    /// Whether a progress callback was installed during each command.
    std::vector<bool> withCallback;
    int clones = 0;
};

class ZQRecordingArchiver final : public ZQArchiver {
public:
    ZQRecordingArchiver(ZQFakeLibrary& library, std::mutex& lock) : m_library(library), m_lock(lock) {}

    std::string GetDllName() const override { return "FAKE.DLL"; }
    bool IsArchiveFile(const std::string& file) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_library.accepts(file);
    }
    std::unique_ptr<ZQArchiver> NewInstance() const override
    {
        return std::make_unique<ZQRecordingArchiver>(m_library, m_lock);
    }
    int SetOwnerWindowEx(ArchiverWindow, ArchiverProgressCallback callback) override
    {
        m_callback = callback;
        return 1;
    }
    int KillOwnerWindowEx(ArchiverWindow) override
    {
        m_callback = nullptr;
        return 1;
    }
    int GetRunning() override { return 0; }

    int Command(ArchiverWindow, const std::string& line) override
    {
        std::vector<ZQFakeProgress> progress;
        std::function<int(const std::string&)> respond;
        int answer = 0;
        bool abortsOnZero = false;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_library.lines.push_back(line);
            m_library.responses.push_back(ResponseOf(line));
            m_library.withCallback.push_back(m_callback != nullptr);
            progress = m_library.progress;
            respond = m_library.respond;
            answer = m_library.answer;
            abortsOnZero = m_library.abortsOnZero;
            Write(m_library.output);
        }
        for (const ZQFakeProgress& step : progress) {
            if (!m_callback)
                break;
            ArchiverProgressInfo info {};
            info.fileSize = step.size;
            info.writeSize = step.written;
            std::strncpy(info.fileName, step.name.c_str(), sizeof info.fileName - 1);
            const std::int32_t reply = m_callback(nullptr, kArchiverProgressMessage, step.state, &info);
            if (abortsOnZero ? reply == 0 : reply != 0)
                return kArchiverErrorCancelled;
        }
        return respond ? respond(line) : answer;
    }

protected:
    void BindEntries() override {}

private:
    static std::string ResponseOf(const std::string& line)
    {
        const std::size_t at = line.find(" @");
        std::string contents;
        if (at != std::string::npos)
            plat::ReadFileContents(line.substr(at + 2), &contents);
        return contents;
    }

    void Write(const std::string& text)
    {
        char* buffer = Buffer();
        if (buffer == nullptr)
            return;
        const std::size_t length = std::min<std::size_t>(text.size(), GetBufferSize() - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }

    ZQFakeLibrary& m_library;
    std::mutex& m_lock;
    ArchiverProgressCallback m_callback = nullptr;
};

class ZQFakeArchiverAccess final : public ZQArchiverAccess {
public:
    ZQFakeArchiverAccess() : m_previous(ArchiverAccessHook().Install(this))
    {
        Fake(kUnlha32).abortsOnZero = true;
        Fake(kCab32).abortsOnZero = true;
    }
    ~ZQFakeArchiverAccess() override { ArchiverAccessHook().Install(m_previous); }
    ZQFakeArchiverAccess(const ZQFakeArchiverAccess&) = delete;
    ZQFakeArchiverAccess& operator=(const ZQFakeArchiverAccess&) = delete;

    /// Change a library's script only while no command runs.
    ZQFakeLibrary& Fake(Library library) { return m_libraries[library]; }
    /// The library usable and taking exactly the files `accepts` takes.
    ZQFakeLibrary& Use(Library library,
                       std::function<bool(const std::string&)> accepts = [](const std::string&) { return true; })
    {
        ZQFakeLibrary& fake = Fake(library);
        fake.usable = true;
        fake.accepts = std::move(accepts);
        return fake;
    }

    bool IsUsable(Library library) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_libraries[library].usable;
    }
    std::unique_ptr<ZQArchiver> Clone(Library library) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        ZQFakeLibrary& fake = m_libraries[library];
        if (!fake.usable || !fake.clonable)
            return nullptr;
        ++fake.clones;
        return std::make_unique<ZQRecordingArchiver>(fake, m_lock);
    }
    bool IsArchiveFile(Library library, const std::string& file) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_libraries[library].usable && m_libraries[library].accepts(file);
    }

private:
    std::mutex m_lock;
    std::array<ZQFakeLibrary, kLibraryCount> m_libraries;
    ZQArchiverAccess* m_previous;
};
