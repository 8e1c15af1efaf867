/*
 * Chooses the encoder by exact method name. "-lh5-", "-lh6-" and "-lh7-" share Lh5Encoder with 13,
 * 15 or 16 passed to it, and any name not listed gives nullptr.
 */
#include "archivers/lzh/LzhEncoder.h"

#include "archivers/lzh/Lh1Encoder.h"
#include "archivers/lzh/Lh5Encoder.h"

namespace zqarc {

std::unique_ptr<LzhEncoder> LzhEncoder::Create(const std::string& method)
{
    if (method == "-lh1-")
        return std::make_unique<Lh1Encoder>();
    if (method == "-lh5-")
        return std::make_unique<Lh5Encoder>(13);
    if (method == "-lh6-")
        return std::make_unique<Lh5Encoder>(15);
    if (method == "-lh7-")
        return std::make_unique<Lh5Encoder>(16);
    return nullptr;
}

}  // namespace zqarc
