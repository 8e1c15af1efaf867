/*
 * Query gathers the facts of one volume into the struct's fields, and Format lays those fields out
 * as the report text. Query chooses the folder to ask (a mount folder or the root), then reads the
 * drive type, the volume information, the geometry and the byte counts, and it derives the cluster
 * counts from the bytes. A query that fails leaves its fields at their defaults. When the geometry
 * query fails, Query returns early with all size fields at 0. Format reads only fields, so one
 * report can be formatted any number of times.
 */
#include "common/ZQDriveReport.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQPath.h"
#include "common/ZQSizeText.h"
#include "platform/VolumeApi.h"

#include <cstdio>

namespace {

// FAT32 reports its geometry in a way that gives wrong cluster counts:
// the report counts in clusters of 4,096 bytes instead, and says so.
constexpr plat::DWORD kFat32SectorsPerCluster = 8;
// 8 sectors of 512 bytes make 4096 bytes, the same size GetClusterSize gives for FAT32.
constexpr plat::DWORD kFat32BytesPerSector = 512;
constexpr char kFat32Note[] = "\r\n※FAT32では、クラスタサイズを4,096バイトに固定して計算しています\r\n";

// The value is not padded; the lines line up because the captions are.
std::string Line(const char* caption, const std::string& value)
{
    return caption + value + "\r\n";
}

std::string NumberLine(const char* caption, std::uint64_t number, const char* unit)
{
    return caption + FormatSizeGrouped(number) + unit + "\r\n";
}

// The caption is followed by `yes` or `no`; an empty `yes`, as in the Unicode line, leaves the
// caption alone.
std::string FlagLine(const char* caption, bool set, const char* yes, const char* no)
{
    return std::string(caption) + (set ? yes : no) + "\r\n";
}

}  // namespace

ZQDriveReport ZQDriveReport::Query(const std::string& path)
{
    ZQDriveReport report;
    // This is GetRoot's form, without a trailing separator (for example "\\srv\share"), and it is
    // kept unless a mount folder replaces it.
    report.root = ZQPath(path).GetRoot();
    // A local folder may lie on a file system mounted below its drive's
    // root: the report is of that volume, named by its folder.
    const std::string queried = GetVolumeFolder(path);
    // Only a mount folder that differs from the separator-ended root replaces it: "C:\dev\shm\x"
    // names the report "C:\dev\shm\".
    if (queried != GetVolumeRoot(path))
        report.root = queried;
    // The type is asked at the queried folder, so an unknown type on a share still gives "NetWork.
    // ".
    report.typeText = DriveTypeText(queried, plat::GetDriveType(queried));

    plat::VolumeInformation volume;
    // On failure the label, serial, name length, flags and file system name stay empty or 0, so
    // the FAT32 override below cannot apply.
    if (plat::GetVolumeInformation(queried, &volume)) {
        report.label = volume.label;
        report.serial = volume.serial;
        report.maxNameLength = volume.maxComponentLength;
        report.flags = volume.flags;
        report.fileSystemName = volume.fileSystemName;
    }

    plat::DWORD sectorsPerCluster = 0;
    plat::DWORD bytesPerSector = 0;
    plat::DWORD freeClusters = 0;
    plat::DWORD totalClusters = 0;
    if (!plat::GetDiskFreeSpace(queried, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return report;
    // The fixed FAT32 geometry replaces what the volume reported before it is stored.
    if (report.fileSystemName == "FAT32") {
        sectorsPerCluster = kFat32SectorsPerCluster;
        bytesPerSector = kFat32BytesPerSector;
    }
    report.sectorsPerCluster = sectorsPerCluster;
    report.bytesPerSector = bytesPerSector;
    plat::ULONGLONG freeToCaller = 0;
    plat::ULONGLONG total = 0;
    // The total free bytes are not asked for. On failure both byte counts stay 0, and so do the
    // cluster counts divided from them.
    if (plat::GetDiskFreeSpaceEx(queried, &freeToCaller, &total, nullptr)) {
        report.freeBytes = freeToCaller;
        report.totalBytes = total;
    }
    // Counted from the bytes, so that a volume of more than 2^32 clusters
    // is not cut short.
    const std::uint64_t cluster = report.sectorsPerCluster * report.bytesPerSector;
    // The cluster size is 0 when either geometry value is 0, and the counts then stay 0. For
    // example, 1,000,000,000 free bytes / 4096 = 244,140 clusters.
    if (cluster != 0) {
        report.freeClusters = report.freeBytes / cluster;
        report.totalClusters = report.totalBytes / cluster;
    }
    return report;
}

std::string ZQDriveReport::Format() const
{
    char serialText[16];
    // The high and low 16 bits are printed in hexadecimal: 0x1234ABCD prints "1234-ABCD".
    std::snprintf(serialText, sizeof serialText, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                  static_cast<unsigned>(serial & 0xFFFF));
    std::string text = "★ドライブ情報★\r\n\r\n";
    text += root + "\r\n";
    text += Line("ボリュームラベル      ：", label);
    text += Line("ドライブ種別          ：", typeText);
    text += Line("シリアルナンバー      ：", serialText);
    text += NumberLine("１クラスタ中のセクタ数：", sectorsPerCluster, " セクタ/クラスタ");
    text += NumberLine("１セクタ中のバイト数  ：", bytesPerSector, " バイト/セクタ");
    text += NumberLine("空きクラスタ数　      ：", freeClusters, " クラスタ");
    text += NumberLine("総クラスタ数    　    ：", totalClusters, " クラスタ");
    text += NumberLine("空き容量　　　　      ：", freeBytes, " バイト");
    text += NumberLine("全体の容量　　　      ：", totalBytes, " バイト");
    // The name length is printed with std::to_string, not in the grouped form.
    text += Line("最長ファイル名文字数： ", std::to_string(maxNameLength) + "文字(半角)");
    text += Line("ファイルシステム名称： ", fileSystemName);
    text += FlagLine("英大文字・小文字の違いを保存", flags & plat::FILE_CASE_PRESERVED_NAMES, "する", "しない");
    text += FlagLine("英大文字・小文字を違う文字として", flags & plat::FILE_CASE_SENSITIVE_SEARCH, "扱う", "扱わない");
    text += FlagLine("ユニコードをサポート", flags & plat::FILE_UNICODE_ON_DISK, "", "しない");
    // A volume without the compressed flag gets the prefix "非".
    text += std::string(flags & plat::FILE_VOLUME_IS_COMPRESSED ? "" : "非") + "圧縮ドライブ\r\n";
    // The note is added only when the file system name is exactly "FAT32", the same test that
    // fixed the geometry in Query.
    if (fileSystemName == "FAT32")
        text += kFat32Note;
    return text;
}
