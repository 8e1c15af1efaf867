// libFuzzer target: the command-line readers of the archiver libraries.
// Response files are never read here: words starting with '@' are dropped,
// since any path could be named.

#include "archivers/core/CommandLine.h"
#include "archivers/core/ExtractLine.h"
#include "archivers/core/Wildcard.h"
#include "archivers/lzh/LzhCommands.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = zqarc::SplitCommandLine(line);
    std::erase_if(words, [](const std::string& word) { return !word.empty() && word.front() == '@'; });
    char output[256];
    zqarc::Session session(nullptr, output, sizeof output, {}, true);
    zqarc::LzhCommandLine lzh;
    zqarc::ReadLzhCommandLine(words, &lzh, session);
    zqarc::ExtractLine extract({"x", "o", "u", "-i"});
    if (zqarc::ReadExtractLine(words, &extract, session)) {
        const zqarc::TargetSet targets(extract.names);
        for (const std::string& word : words)
            targets.Matches(word);
    }
    return 0;
}
