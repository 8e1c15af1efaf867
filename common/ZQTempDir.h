#pragma once
// Unique temporary names and a self-deleting temporary folder.
//
// Names are made by plat::GetTempFileName, which creates the file
// exclusively, so two callers (or two processes) never get the same name
// and nobody can slip a file or link in under it. The file is left in
// place, empty: the caller opens it for overwriting (or copies over it).
// An empty directory means the private per-user temporary folder.

#include "common/ZQPath.h"

#include <atomic>
#include <string>

/// A new, empty file named prefix + number + ".tmp" in `directory`, or, with
/// an extension, prefix + number + "." + extension ("QVX1a2b.BAT"). False
/// when no name could be made. A directory refused as busy is retried for
/// a short while.
bool MakeTempFileName(const std::string& directory, const std::string& prefix,
                      const std::string& extension, ZQPath& name);

/// A new, empty folder named as MakeTempFileName names its files.
bool MakeTempDirectory(const std::string& directory, const std::string& prefix, ZQPath& path);

/// Owns a temporary folder (prefix "ZQT" in the private temporary folder)
/// and deletes it with everything in it when it goes, unless it is to be
/// kept. Links inside are removed, never followed.
class ZQTempDir {
public:
    ZQTempDir();
    virtual ~ZQTempDir();
    ZQTempDir(const ZQTempDir&) = delete;
    ZQTempDir& operator=(const ZQTempDir&) = delete;

    /// The folder; empty when it could not be made.
    const ZQPath& GetPath() const { return m_path; }
    /// Leaves the folder and what it holds on disk when the object goes.
    void Keep() { m_keep = true; }

private:
    ZQPath m_path;
    std::atomic<bool> m_keep{false};
};
