/*
 * Checks the exact text ZQDriveReport::Format produces and the values ZQDriveReport::Query gathers
 * from live volumes. Some reports are filled by hand through SampleReport and compared with the
 * full CRLF-separated text. Others are queried from temporary folders that ZQScopedDrives maps to
 * drive letters, one of them declared as FAT32. Lines splits the text so single rows can be
 * checked by index: row 5 is the serial, rows 6 to 11 are the numeric columns, and the last four
 * rows are the flag texts. The last test compares GetVolumeRoot's roots for drive and share paths
 * with the root that Query stores.
 */
#include "common/ZQDriveReport.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQSizeText.h"
#include "platform/VolumeApi.h"
#include "platform/VolumeMount.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits only on CRLF and keeps each piece that a CRLF ends, so text ending in CRLF gives one
// entry per line with no trailing empty entry, and text after the last CRLF is dropped;
// "a\r\n\r\nb\r\n" gives {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The totals agree with each other: 8 sectors of 512 bytes make 4096-byte clusters, so 1000 free
// clusters are 4,096,000 bytes and 250,000 clusters are 1,024,000,000 bytes. The flags set three
// of the four flag lines, and the compressed flag is left clear.
ZQDriveReport SampleReport()
{
    ZQDriveReport report;
    report.root = "C:\\";
    report.label = "data";
    report.typeText = "Hard Disk";
    report.serial = 0x0A1B2C3D;
    report.sectorsPerCluster = 8;
    report.bytesPerSector = 512;
    report.freeClusters = 1000;
    report.totalClusters = 250000;
    report.freeBytes = 4096000;
    report.totalBytes = 1024000000;
    report.maxNameLength = 255;
    report.flags = plat::FILE_CASE_PRESERVED_NAMES | plat::FILE_CASE_SENSITIVE_SEARCH | plat::FILE_UNICODE_ON_DISK;
    report.fileSystemName = "ext4";
    return report;
}

TEST(ZQDriveReportTest, TheReportInItsFixedForm)
{
    // The serial's 32 bits print as two groups of four uppercase hex digits, so 0x0A1B2C3D becomes
    // 0A1B-2C3D. Each number with a unit is right-aligned with thousands separators in a 13-column
    // field, which 1,024,000,000 fills exactly.
    EXPECT_EQ(SampleReport().Format(), "★ドライブ情報★\r\n"
                                       "\r\n"
                                       "C:\\\r\n"
                                       "ボリュームラベル      ：data\r\n"
                                       "ドライブ種別          ：Hard Disk\r\n"
                                       "シリアルナンバー      ：0A1B-2C3D\r\n"
                                       "１クラスタ中のセクタ数：            8 セクタ/クラスタ\r\n"
                                       "１セクタ中のバイト数  ：          512 バイト/セクタ\r\n"
                                       "空きクラスタ数　      ：        1,000 クラスタ\r\n"
                                       "総クラスタ数    　    ：      250,000 クラスタ\r\n"
                                       "空き容量　　　　      ：    4,096,000 バイト\r\n"
                                       "全体の容量　　　      ：1,024,000,000 バイト\r\n"
                                       "最長ファイル名文字数： 255文字(半角)\r\n"
                                       "ファイルシステム名称： ext4\r\n"
                                       "英大文字・小文字の違いを保存する\r\n"
                                       "英大文字・小文字を違う文字として扱う\r\n"
                                       "ユニコードをサポート\r\n"
                                       "非圧縮ドライブ\r\n");
}

TEST(ZQDriveReportTest, FlagTextsAndTheSerial)
{
    struct Row {
        plat::DWORD flags;
        plat::DWORD serial;
        std::vector<std::string> lastLines;
        std::string serialLine;
    };
    // Only flags and serial vary; a serial of 0 must still print all eight digits, and 0xFFFF0001
    // keeps the leading zeros of its low half.
    const Row rows[] = {
        {0, 0, {"英大文字・小文字の違いを保存しない", "英大文字・小文字を違う文字として扱わない", "ユニコードをサポートしない", "非圧縮ドライブ"},
         "シリアルナンバー      ：0000-0000"},
        {plat::FILE_CASE_PRESERVED_NAMES | plat::FILE_VOLUME_IS_COMPRESSED, 0xFFFF0001,
         {"英大文字・小文字の違いを保存する", "英大文字・小文字を違う文字として扱わない", "ユニコードをサポートしない", "圧縮ドライブ"},
         "シリアルナンバー      ：FFFF-0001"},
        {plat::FILE_CASE_SENSITIVE_SEARCH | plat::FILE_UNICODE_ON_DISK, 0x12345678,
         {"英大文字・小文字の違いを保存しない", "英大文字・小文字を違う文字として扱う", "ユニコードをサポート", "非圧縮ドライブ"},
         "シリアルナンバー      ：1234-5678"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        ZQDriveReport report = SampleReport();
        report.flags = row.flags;
        report.serial = row.serial;
        const std::vector<std::string> lines = Lines(report.Format());
        // The count stays 18 whatever the flags, because each flag line prints one of two texts
        // rather than being left out.
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), row.lastLines);
        EXPECT_EQ(lines[5], row.serialLine);
    }
}

TEST(ZQDriveReportTest, ATerabyteVolumeKeepsItsColumns)
{
    ZQDriveReport report = SampleReport();
    // 20 TiB total and 3 TiB free; at 4096-byte clusters the total is 20 << 28 = 5,368,709,120
    // clusters, more than the 4,294,967,295 a 32-bit count can hold.
    report.totalBytes = 20ull << 40;
    report.freeBytes = 3ull << 40;
    report.sectorsPerCluster = 8;
    report.bytesPerSector = 512;
    report.totalClusters = report.totalBytes / 4096;
    report.freeClusters = report.freeBytes / 4096;
    const std::vector<std::string> lines = Lines(report.Format());
    // Every number stands in the same 13 columns between the caption and its unit.
    for (int line = 6; line <= 11; ++line) {
        SCOPED_TRACE(lines[line]);
        // The full-width colon takes several bytes in UTF-8, so the start is moved past it by its
        // real byte size rather than by 1.
        const std::size_t from = lines[line].find("：") + std::string("：").size();
        // Skips the padding spaces, then finds the space before the unit, so to - from spans the
        // padding plus the number.
        const std::size_t to = lines[line].find(' ', lines[line].find_first_not_of(' ', from));
        EXPECT_EQ(to - from, 13u);
    }
    // Free bytes, on row 10, must appear in the same grouped form that FormatSizeGrouped gives.
    EXPECT_NE(lines[10].find(FormatSizeGrouped(3ull << 40)), std::string::npos);
    // More clusters than 32 bits can count.
    EXPECT_NE(lines[9].find(FormatSizeGrouped(5368709120ull)), std::string::npos);
}

TEST(ZQDriveReportTest, AFat32VolumeCountsInClustersOf4096Bytes)
{
    ZQTempTree plain({});
    ZQTempTree fat({});
    // T is a plain folder; U's mapping carries a ":FAT32" suffix, which declares the file system
    // that drive reports.
    ZQScopedDrives drives({{'T', plain.Root()}, {'U', fat.Root() + ":FAT32"}});

    // A path below the root is passed, and Query reduces it to the drive root.
    const ZQDriveReport report = ZQDriveReport::Query("U:\\some\\folder");
    EXPECT_EQ(report.root, "U:\\");
    EXPECT_EQ(report.fileSystemName, "FAT32");
    // On FAT32 the geometry is fixed at 8 sectors of 512 bytes, and both cluster counts are
    // derived from byte counts divided by 4096. The text then ends with a blank line and a note
    // about that fixed size.
    EXPECT_EQ(report.sectorsPerCluster, 8u);
    EXPECT_EQ(report.bytesPerSector, 512u);
    EXPECT_GT(report.totalBytes, 0u);
    EXPECT_EQ(report.totalClusters, report.totalBytes / 4096);
    EXPECT_EQ(report.freeClusters, report.freeBytes / 4096);
    const std::string text = report.Format();
    EXPECT_TRUE(text.ends_with("圧縮ドライブ\r\n\r\n※FAT32では、クラスタサイズを4,096バイトに固定して計算しています\r\n"));

    // The non-FAT drive has a real cluster count and no note, so its text ends at the compression
    // line.
    const ZQDriveReport other = ZQDriveReport::Query("T:\\");
    EXPECT_NE(other.fileSystemName, "FAT32");
    EXPECT_GT(other.totalClusters, 0u);
    EXPECT_TRUE(other.Format().ends_with("非圧縮ドライブ\r\n"));
}

TEST(ZQDriveReportTest, AMissingDriveGivesAnEmptyReport)
{
    ZQTempTree plain({});
    ZQScopedDrives drives({{'T', plain.Root()}});
    // Q: is not mapped. Query still returns the root it derived, with zero sizes and an empty file
    // system name, and Format still gives all 18 lines.
    const ZQDriveReport report = ZQDriveReport::Query("Q:\\x");
    EXPECT_EQ(report.root, "Q:\\");
    EXPECT_EQ(report.fileSystemName, "");
    EXPECT_EQ(report.totalBytes, 0u);
    EXPECT_EQ(report.totalClusters, 0u);
    EXPECT_EQ(Lines(report.Format()).size(), 18u);
}

// A folder on a file system mounted below C:'s root (a tmpfs under
// /dev/shm) is reported with that volume, not with the root's.
TEST(ZQDriveReportTest, AFolderOnAVolumeMountedInAFolderReportsThatVolume)
{
    // The tree is created under /dev/shm, a tmpfs mount on the host; with no drive letters mapped,
    // its path appears under C:.
    ZQTempTree memory({"x/"}, "/dev/shm");
    ZQScopedDrives drives(std::vector<std::pair<char, std::string>>{});
    const std::string folder = plat::FromHost(memory.Host("x"));
    ASSERT_EQ(folder.rfind("C:\\dev\\shm\\", 0), 0u) << folder;
    const ZQDriveReport report = ZQDriveReport::Query(folder);
    // The root is the folder where the volume is mounted, not C:\; the expected type text includes
    // a trailing space.
    EXPECT_EQ(report.root, "C:\\dev\\shm\\");
    EXPECT_EQ(report.fileSystemName, "tmpfs");
    EXPECT_EQ(report.typeText, "RAM-DISK ");
    plat::ULONGLONG total = 0;
    // The report's total must equal what the platform's free-space call returns for the folder
    // itself.
    ASSERT_TRUE(plat::GetDiskFreeSpaceEx(folder, nullptr, &total, nullptr));
    EXPECT_EQ(report.totalBytes, total);
    EXPECT_EQ(ZQDriveReport::Query("C:\\").root, "C:\\");
    EXPECT_NE(ZQDriveReport::Query("C:\\").fileSystemName, "tmpfs");
}

TEST(ZQDriveReportTest, ASharesRootIsAskedWithItsSeparator)
{
    const struct {
        const char* path;
        const char* root;
    } rows[] = {
        {"C:\\a\\b", "C:\\"},
        {"\\\\srv\\share\\d", "\\\\srv\\share\\"},
        {"\\\\srv\\share", "\\\\srv\\share\\"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // GetVolumeRoot always ends the root with a backslash, and it adds one to a bare share
        // path.
        EXPECT_EQ(GetVolumeRoot(row.path), row.root);
    }
    // For a share path, the report stores its root without the trailing backslash that
    // GetVolumeRoot returns.
    EXPECT_EQ(ZQDriveReport::Query("\\\\srv\\share\\d").root, "\\\\srv\\share");
}

}  // namespace
