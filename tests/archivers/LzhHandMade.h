#pragma once
// LZH archives for the tests, written header by header with our own header
// code and the data stored as they are: archives of any shape, without
// going through the LZH library's commands that the tests judge (members
// whose names differ only in case, hostile names, old header levels).
// Link zqarclzh.

#include "archivers/lzh/LzhCrc16.h"
#include "archivers/lzh/LzhHeader.h"
#include "platform/TimeApi.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zqarctest {

/// The bytes of an archive of `members` (header, data) in this order, each
/// header's sizes and CRC set from its data.
inline std::string HandMade(const std::vector<std::pair<zqarc::LzhHeader, std::string>>& members)
{
    std::string bytes;
    for (auto [header, data] : members) {
        header.originalSize = header.packedSize = data.size();
        header.crc = zqarc::UpdateLzhCrc16(0, data.data(), data.size());
        std::string raw;
        EXPECT_TRUE(zqarc::BuildLzhHeader(header, &raw)) << header.path;
        bytes += raw + data;
    }
    return bytes + std::string(1, '\0');
}

/// A member header with its data stored, written in 2020 (Unix time 1600000000).
inline zqarc::LzhHeader Stored(const std::string& path, int level = 2, const std::string& method = "-lh0-")
{
    zqarc::LzhHeader header;
    header.level = level;
    header.method = method;
    header.path = path;
    header.write = plat::FileTimeFromUnix(1600000000, 0);
    return header;
}

}  // namespace zqarctest
