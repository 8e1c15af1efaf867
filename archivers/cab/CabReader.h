#pragma once
// The cabinets in one file, opened through libmspack with file access of
// our own: the archive is read from its host path, and a member's data go
// to a DataSink instead of a file libmspack would open by name.

#include "archivers/core/Extractor.h"
#include "archivers/core/Member.h"

#include <memory>
#include <string>
#include <vector>

struct mscab_decompressor;
struct mscabd_cabinet;
struct mscabd_file;

namespace zqarc {

struct CabSystem;

class CabReader {
public:
    /// `path` in program grammar; every cabinet found in it is read.
    explicit CabReader(const std::string& path);
    ~CabReader();
    CabReader(const CabReader&) = delete;
    CabReader& operator=(const CabReader&) = delete;

    bool HasCabinets() const { return !m_files.empty() || m_cabinets != nullptr; }
    /// The file begins as a cabinet, but no cabinet could be read from it
    /// (cut short, or with impossible sizes).
    bool IsDamaged() const { return m_damaged; }
    std::size_t Count() const { return m_files.size(); }
    Member MemberAt(std::size_t index) const;
    /// Decodes member `index` into `sink`.
    int Extract(std::size_t index, DataSink& sink);

private:
    std::unique_ptr<CabSystem> m_system;
    std::string m_host;  ///< libmspack keeps pointing at this name to reopen the file
    struct mscab_decompressor* m_decompressor = nullptr;
    struct mscabd_cabinet* m_cabinets = nullptr;
    std::vector<struct mscabd_file*> m_files;
    bool m_damaged = false;
};

}  // namespace zqarc
