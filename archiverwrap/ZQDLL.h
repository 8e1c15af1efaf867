#pragma once
// Holds one loaded run-time library.
//
// A wrapper that loads a private copy of a library (ZQArchiver's factories
// and Clone) owns that copy; the file a wrapper merely loads is never its
// to delete.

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
    /// Lets go of the library, if one is loaded.
    void Unload();

    bool IsLoaded() const { return m_loaded != 0; }

protected:
    plat::HMODULE m_module = nullptr;
    std::uint32_t m_loaded = 0;
};
