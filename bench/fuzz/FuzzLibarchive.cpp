// libFuzzer target: our reader around libarchive (ZIP, the TAR family, RAR):
// the listing with its hard links, and extraction with its checks of
// names, links, holes and hard links, into a folder of this process that
// is emptied after each input.

#include "archivers/libarchive/LaExtract.h"
#include "archivers/libarchive/LaReader.h"
#include "bench/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& Destination()
{
    static const std::string path = "/dev/shm/zqy-fuzz-out-" + std::to_string(::getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string archive = zqfuzz::WriteInput(data, size, "archive");
    if (archive.empty())
        return 0;
    for (const zqarc::LaKind kind : {zqarc::LaKind::kZip, zqarc::LaKind::kTar, zqarc::LaKind::kRar}) {
        std::vector<zqarc::Member> members;
        zqarc::ListWithLibarchive(archive, kind, &members);
        if (members.empty())
            continue;
        char output[4096];
        zqarc::Session session(nullptr, output, sizeof output, {}, false);
        zqarc::ExtractWithLibarchive(archive, kind, plat::FromHost(Destination()), zqarc::Overwrite::kAlways,
                                     zqarc::TargetSet(), session);
        session.Finish();
        // Whatever came out goes; a path too deep to go by path goes by rm.
        std::error_code error;
        std::filesystem::remove_all(Destination(), error);
        if (error && std::system(("rm -rf '" + Destination() + "'").c_str()) != 0)
            std::abort();
    }
    return 0;
}
