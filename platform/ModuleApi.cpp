// Run-time libraries over dlopen.

#include "platform/ModuleApi.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace plat {
namespace {

class ModuleHandle final : public detail::HandleObject {
public:
    ModuleHandle(void* library, std::string path) : m_library(library), m_path(std::move(path)) {}
    ~ModuleHandle() override { ::dlclose(m_library); }
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;

    void* Library() const { return m_library; }
    const std::string& Path() const { return m_path; }

private:
    void* m_library;
    std::string m_path;
};

// The program path made absolute, so that GetModuleFileName does not
// depend on the current directory at the time of the question.
std::string AbsoluteProgramPath(const std::string& path, const std::string& host)
{
    const std::string absolute = FromHost(host);
    return absolute.empty() ? path : absolute;
}

}  // namespace

HMODULE LoadLibrary(const std::string& path)
{
    if (path.empty()) {
        detail::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string host;
    if (!detail::ResolvePath("LoadLibrary", path, &host))
        return nullptr;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        detail::Fail(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // dlopen takes a name without a slash as a search on the library path;
    // a path with one is taken as it stands.
    const std::string name = host.find('/') == std::string::npos ? "./" + host : host;
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        detail::Fail(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return detail::ToHandle(new ModuleHandle(library, AbsoluteProgramPath(path, host)));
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
