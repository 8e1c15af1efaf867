#pragma once
// Holds one loaded run-time library: the instance the loader shares among
// all who load the file (Load), or one of its own (LoadInstance).

#include "platform/ModuleApi.h"

#include <cstdint>
#include <string>

class ZQDLL {
public:
    ZQDLL() = default;
    virtual ~ZQDLL();
    ZQDLL(const ZQDLL&) = delete;
    ZQDLL& operator=(const ZQDLL&) = delete;

    /// Loads `file` (a program path), letting go of a library loaded
    /// before. False for an empty path or a file that does not load.
    bool Load(const std::string& file);
    /// As Load, but a new instance with static data of its own, shared
    /// with no other load of the file.
    bool LoadInstance(const std::string& file);
    /// Lets go of the library, if one is loaded.
    void Unload();

    bool IsLoaded() const { return m_loaded != 0; }

protected:
    plat::HMODULE m_module = nullptr;
    std::uint32_t m_loaded = 0;

private:
    bool LoadWith(plat::HMODULE (*load)(const std::string&), const std::string& file);
};

