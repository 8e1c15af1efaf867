#pragma once
// The fixture the end-to-end scenarios derive from: a scenario is skipped
// where there is no Xvfb to run zqy in. It also holds the set-up steps that
// several scenarios begin with.

#include "tests/e2e/ZQE2ESession.h"

#include "archivers/ArchiverApi.h"
#include "platform/ModuleApi.h"
#include "platform/VolumeApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class ZQE2ETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZQE2ESession::CanRun())
            GTEST_SKIP() << "no Xvfb to run zqy in";
    }

    /// Starts zqy with the work folder's "left" in the first pane and
    /// "right" in the second, and makes "left" the active pane.
    static bool StartOnLeftAndRight(ZQE2ESession& s)
    {
        if (!s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}) || !s.WaitForTitle("W:\\right - zq/y"))
            return false;
        s.Key("Tab");
        return s.WaitForTitle("W:\\left - zq/y");
    }

    /// Starts as StartOnLeftAndRight does and enters the only file of
    /// "left", the archive `name`.
    static bool OpenArchive(ZQE2ESession& s, const std::string& name)
    {
        if (!StartOnLeftAndRight(s))
            return false;
        s.Key("End");
        s.Key("Return");
        return s.WaitForTitle(s.PaneTitle("left/" + name));
    }

    /// Puts a file "left/big.bin" of `size` bytes, starts as
    /// StartOnLeftAndRight does, marks the file and copies it to "right";
    /// true once the copy is being written there. The file is sparse, so
    /// that it costs little disk, but holds a block of data every 64 KB: a
    /// copy keeps the holes and copies the blocks one by one, which takes
    /// a while.
    static bool StartLargeCopy(ZQE2ESession& s, long long size)
    {
        {
            std::ofstream out(s.Host("left/big.bin"), std::ios::binary);
            const std::string block(4096, 'b');
            for (long long at = 0; at < size; at += 64 * 1024) {
                out.seekp(at);
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
        }
        std::filesystem::resize_file(s.Host("left/big.bin"), static_cast<std::uintmax_t>(size));
        if (!StartOnLeftAndRight(s))
            return false;
        // "..", then big.bin.
        const ZQE2EImage before = s.Shot();
        s.Key("Down");
        s.Key("space");
        if (!s.WaitFor([&] { return s.Shot() != before; }, "the mark"))
            return false;
        s.Key("c");
        return s.WaitFor([&] { return s.UnnamedFileSize(s.Host("right")) > 0; }, "the copy being written");
    }

    /// An LZH archive `archive` of the files `names` (quoted, blank
    /// separated) of the host folder `folder`, made by the program's own
    /// LZH library.
    static bool MakeLzh(const std::string& archive, const std::string& folder, const std::string& names)
    {
        const plat::HMODULE library = plat::LoadLibrary(plat::FromHost(ZQY_TEST_ARCHIVER_DIR "/UNLHA32.so"));
        if (library == nullptr)
            return false;
        const auto entries = reinterpret_cast<ArchiverGetEntriesProc>(plat::GetProcAddress(library, kArchiverGetEntries));
        std::string output(0x10000, '\0');
        const std::string line = "a -a1d1x1 -n -gm1 \"" + plat::FromHost(archive) + "\" \"" + plat::FromHost(folder) +
                                 "\\\" " + names;
        const bool made = entries != nullptr && entries()->command != nullptr &&
                          entries()->command(nullptr, line.c_str(), output.data(),
                                             static_cast<std::uint32_t>(output.size())) == 0;
        plat::FreeLibrary(library);
        return made;
    }

    /// The text of the read-only report that has the keyboard in the window
    /// `title`, copied to the clipboard as a user copies it; waited for
    /// until the clipboard holds `holding` (what it held before may still
    /// be there meanwhile). Needs xclip.
    static std::string CopiedReport(ZQE2ESession& s, const std::string& title, const std::string& holding = {})
    {
        s.Key("ctrl+a");
        s.Key("ctrl+c");
        EXPECT_TRUE(s.WaitUntilStill(title));
        std::string text;
        s.WaitFor(
            [&] {
                text = s.Output({"xclip", "-o", "-selection", "clipboard"}).value_or("");
                return !text.empty() && text.find(holding) != std::string::npos;
            },
            "the copied report");
        return text;
    }
};
