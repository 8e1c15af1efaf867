#pragma once
// What one archiver library knows of its format; the entry points of
// Library call it, one call at a time.

#include "archivers/core/Member.h"
#include "archivers/core/Session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zqarc {

class Format {
public:
    virtual ~Format() = default;

    /// The version times 100.
    virtual std::uint16_t Version() const { return 100; }
    /// How the progress callback's answer is read (see ArchiverProgressCallback).
    virtual bool AbortsOnZero() const = 0;
    /// Whether `file` (a program path) is an archive this library reads.
    virtual bool Check(const std::string& file) = 0;
    /// The members of `file`. Answers 0, or an error; the members read
    /// before a damaged part are kept.
    virtual int List(const std::string& file, std::vector<Member>* members) = 0;
    /// List, for a file this library reads (Check); an error with no member
    /// otherwise. A format whose listing checks as it goes lists at once,
    /// reading the file once.
    virtual int ListChecked(const std::string& file, std::vector<Member>* members)
    {
        return Check(file) ? List(file, members) : kArchiverErrorNotArchive;
    }
    /// Runs a command line, split into words.
    virtual int Run(const std::vector<std::string>& words, Session& session) = 0;
};

}  // namespace zqarc
