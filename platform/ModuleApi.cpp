// Run-time libraries over dlopen; separate instances from anonymous
// in-memory files.

#include "platform/ModuleApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Held around every load and unload. The loader serializes them with a
// lock of its own, but one that ThreadSanitizer cannot see: an instance
// unloaded on one thread and another loaded on the next at the same
// addresses would look like a race on the library's own data. Recursive,
// since a library's initialisation may load another.
std::recursive_mutex& LoaderLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The name a separate instance is loaded under: its in-memory file.
std::string InstanceName(int file)
{
    return "/proc/self/fd/" + std::to_string(file);
}

class ModuleHandle final : public detail::HandleObject {
public:
    /// `instanceFile`: the in-memory file a separate instance was loaded
    /// from, -1 for none.
    ModuleHandle(void* library, std::string path, int instanceFile = -1)
        : m_library(library), m_path(std::move(path)), m_instanceFile(instanceFile)
    {
    }
    ~ModuleHandle() override
    {
        const std::lock_guard lock(LoaderLock());
        ::dlclose(m_library);
        // The loader knows an instance by the name it was loaded under,
        // "/proc/self/fd/N": while a library stays mapped (one the loader
        // keeps for good), its descriptor stays open, so that no later
        // instance gets that name and is answered with this one.
        if (m_instanceFile >= 0 && !IsStillLoaded())
            ::close(m_instanceFile);
    }
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;

    void* Library() const { return m_library; }
    const std::string& Path() const { return m_path; }

private:
    bool IsStillLoaded() const
    {
        void* again = ::dlopen(InstanceName(m_instanceFile).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (again != nullptr)
            ::dlclose(again);
        return again != nullptr;
    }

    void* m_library;
    std::string m_path;
    int m_instanceFile;
};

// The program path made absolute, so that GetModuleFileName does not
// depend on the current directory at the time of the question.
std::string AbsoluteProgramPath(const std::string& path, const std::string& host)
{
    const std::string absolute = FromHost(host);
    return absolute.empty() ? path : absolute;
}

// The host path of the regular file `path` names; false with the last
// error set when there is none.
bool LibraryFile(const char* call, const std::string& path, std::string* host)
{
    if (path.empty()) {
        detail::Fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!detail::ResolvePath(call, path, host))
        return false;
    struct stat st {};
    if (::stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        detail::Fail(ERROR_MOD_NOT_FOUND);
        return false;
    }
    return true;
}

// A copy of the file `host` in an anonymous in-memory file; -1 with
// `error` set when it cannot be made.
int InMemoryCopy(const std::string& host, int* error)
{
    const int source = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    *error = errno;
    if (source < 0)
        return -1;
    struct stat st {};
    const std::string name(detail::HostBaseName(host));
    int copy = ::fstat(source, &st) == 0 ? ::memfd_create(name.c_str(), MFD_CLOEXEC) : -1;
    *error = errno;
    off_t done = 0;
    while (copy >= 0 && done < st.st_size) {
        if (::sendfile(copy, source, &done, static_cast<std::size_t>(st.st_size - done)) <= 0) {
            *error = errno;
            ::close(copy);
            copy = -1;
        }
    }
    ::close(source);
    return copy;
}

}  // namespace

HMODULE LoadLibrary(const std::string& path)
{
    std::string host;
    if (!LibraryFile("LoadLibrary", path, &host))
        return nullptr;
    // dlopen takes a name without a slash as a search on the library path;
    // a path with one is taken as it stands.
    const std::string name = host.find('/') == std::string::npos ? "./" + host : host;
    const std::lock_guard lock(LoaderLock());
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        detail::Fail(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return detail::ToHandle(new ModuleHandle(library, AbsoluteProgramPath(path, host)));
}

HMODULE LoadLibraryInstance(const std::string& path)
{
    std::string host;
    if (!LibraryFile("LoadLibraryInstance", path, &host))
        return nullptr;
    // The loader keeps one instance per file, so a new instance needs a new
    // file; one in memory is never seen on disk. A new link-map namespace
    // would give a new instance of the file itself, but also of plat (its
    // drive table and last error) and of every library below, at twenty
    // times the cost.
    int error = 0;
    const int copy = InMemoryCopy(host, &error);
    if (copy < 0) {
        detail::FailErrno(error);
        return nullptr;
    }
    const std::lock_guard lock(LoaderLock());
    void* library = ::dlopen(InstanceName(copy).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ::close(copy);
        detail::Fail(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return detail::ToHandle(new ModuleHandle(library, AbsoluteProgramPath(path, host), copy));
}

BOOL FreeLibrary(HMODULE module)
{
    auto* handle = detail::FromHandle<ModuleHandle>(module);
    if (handle == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    delete handle;
    return TRUE;
}

void* GetProcAddress(HMODULE module, const std::string& name)
{
    const auto* handle = detail::FromHandle<ModuleHandle>(module);
    if (handle == nullptr) {
        detail::Fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = ::dlsym(handle->Library(), name.c_str());
    if (address == nullptr)
        detail::Fail(ERROR_PROC_NOT_FOUND);
    return address;
}

std::string GetModuleFileName(HMODULE module)
{
    const auto* handle = detail::FromHandle<ModuleHandle>(module);
    if (handle == nullptr) {
        detail::Fail(ERROR_INVALID_HANDLE);
        return {};
    }
    return handle->Path();
}

}  // namespace plat
