#pragma once
// The wrapper of ISH32.DLL. ISH32 takes its command line in the output
// buffer and writes its output over it.
//
// No ISH32 library is built here (the format is not described anywhere
// this system can reach), so in practice this wrapper stays unloaded and
// the program reports the library as not usable.

#include "archiverwrap/ZQArchiver.h"

class ZQIsh32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "ISH32.DLL"; }
    /// The command line goes into the output buffer only when it fits with
    /// its NUL; otherwise, or without a buffer, the library is not called
    /// and the answer is kArchiverErrorCommand.
    int Command(ArchiverWindow window, const std::string& commandLine) override;
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
