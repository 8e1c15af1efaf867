/*
 * Builds the file name-clash dialog and the texts it shows. Before display, PrepareTexts fills the
 * two size texts and the two time lines, either from values the opener supplied or by reading the
 * files. DoDataExchange then puts the paths, times and sizes into their controls and lets the base
 * handle the choice. When the destination is a folder, IsChoiceOffered withdraws the first two
 * choices.
 */
#include "ui/dialogs/CSameFileDlg.h"

#include "common/ZQFileUtil.h"
#include "common/ZQSizeText.h"
#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

constexpr int kSourceEdit = 1313;
constexpr int kDestinationEdit = 1314;
constexpr int kSourceTimes = 1315;
constexpr int kDestinationTimes = 1316;
constexpr int kSourceSize = 1420;
constexpr int kDestinationSize = 1421;
constexpr int kApplyToAll = 1041;
constexpr char kFolderText[] = "ディレクトリ（上書きできません）";

const ZQDialogTemplate kTemplate{
    CSameFileDlg::kTemplateId,
    "同名のファイルが存在します",
    0,
    {
        {kSourceEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 2}},
        {kSourceTimes, ZQControlKind::Static, "", 0, {1, 0, 1, 2}},
        {kSourceSize, ZQControlKind::Static, "", 0, {2, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "▼", 0, {3, 0, 1, 2}},
        {kDestinationEdit, ZQControlKind::Edit, "", kStyleReadOnly, {4, 0, 1, 2}},
        {kDestinationTimes, ZQControlKind::Static, "", 0, {5, 0, 1, 2}},
        {kDestinationSize, ZQControlKind::Static, "", 0, {6, 0, 1, 2}},
        {1037, ZQControlKind::RadioButton, "新しければコピー(&W)", kStyleGroup, {7, 0}},
        {1038, ZQControlKind::RadioButton, "上書きコピー(&V)", 0, {8, 0}},
        {1039, ZQControlKind::RadioButton, "ファイル名を変更(&R)", 0, {7, 1}},
        {1040, ZQControlKind::RadioButton, "コピーしない(&N)", 0, {8, 1}},
        {kApplyToAll, ZQControlKind::CheckBox, "他の同名ファイルも同様に処理する(&S)  （[Shift]+ボタンでも可）", 0,
         {9, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {10, 0}},
        {IDCANCEL, ZQControlKind::Button, "全て取り消し", 0, {10, 1}},
    },
};

/// The prefixes of one letter: the star marks the newer side.
void Prefixes(const ZQFileTime& source, const ZQFileTime& destination, char letter, std::string& sourcePrefix,
              std::string& destinationPrefix)
{
    const char mark[2] = {letter, '\0'};
    // Example: equal times give "=C" on both sides; if the source is older, the source gets " C"
    // and the destination "*C".
    if (source == destination) {
        sourcePrefix = destinationPrefix = std::string("=") + mark;
    } else if (source < destination) {
        sourcePrefix = std::string(" ") + mark;
        destinationPrefix = std::string("*") + mark;
    } else {
        sourcePrefix = std::string("*") + mark;
        destinationPrefix = std::string(" ") + mark;
    }
}

// The times are read into a scratch array and copied only when GetFileTimes succeeds, so a failed
// read never mixes with the times passed in. The order is creation, last access, last write.
void ReadTimes(const std::string& path, ZQFileTime (&times)[3])
{
    // A file that cannot be read keeps the times it came with.
    ZQFileTime read[3];
    if (GetFileTimes(path, &read[0], &read[1], &read[2]))
        std::copy(std::begin(read), std::end(read), std::begin(times));
}

}  // namespace

CSameFileDlg::CSameFileDlg() : ZQNameClashDialog(kTemplate, {1037, 1038, 1039, 1040}, kApplyToAll)
{
    // All six times start at their default, so a side whose file cannot be read still has a value
    // to compare and format.
    sourceCreation.SetDefault();
    sourceLastAccess.SetDefault();
    sourceLastWrite.SetDefault();
    destinationCreation.SetDefault();
    destinationLastAccess.SetDefault();
    destinationLastWrite.SetDefault();
}

void CSameFileDlg::FormatTimeLines(const ZQFileTime (&source)[3], const ZQFileTime (&destination)[3],
                                   std::string& sourceLine, std::string& destinationLine)
{
    // C, A and M label creation, last access and last write, matching the index order of both
    // arrays.
    static constexpr char kLetters[3] = {'C', 'A', 'M'};
    sourceLine.clear();
    destinationLine.clear();
    for (int i = 0; i < 3; ++i) {
        std::string sourcePrefix;
        std::string destinationPrefix;
        Prefixes(source[i], destination[i], kLetters[i], sourcePrefix, destinationPrefix);
        if (i > 0) {
            sourceLine += ' ';
            destinationLine += ' ';
        }
        sourceLine += sourcePrefix + source[i].FormatDateTimeText();
        destinationLine += destinationPrefix + destination[i].FormatDateTimeText();
    }
}

std::string CSameFileDlg::SizeText(const std::string& path)
{
    return FormatSizeGrouped(GetFileSize64(path)) + "Bytes";
}

void CSameFileDlg::DoDataExchange(ZQDataExchange& dx)
{
    ZQShownName::Exchange(dx, kSourceEdit, sourcePath);
    ZQShownName::Exchange(dx, kDestinationEdit, destinationPath);
    DDX_Text(dx, kSourceTimes, sourceTimeLine);
    DDX_Text(dx, kDestinationTimes, destinationTimeLine);
    DDX_Text(dx, kSourceSize, sourceSizeText);
    DDX_Text(dx, kDestinationSize, destinationSizeText);
    ZQNameClashDialog::DoDataExchange(dx);
}

void CSameFileDlg::PrepareTexts()
{
    // Given times come with a given size, so the source's size text then uses sourceSize instead
    // of reading the file.
    sourceSizeText = sourceTimesGiven ? FormatSizeGrouped(sourceSize) + "Bytes" : SizeText(sourcePath);
    // A folder destination shows kFolderText instead of a size, whether or not its times were
    // given.
    if (destinationIsFolder)
        destinationSizeText = kFolderText;
    else
        destinationSizeText =
            destinationTimesGiven ? FormatSizeGrouped(destinationSize) + "Bytes" : SizeText(destinationPath);
    // Starting from the fields means that when ReadTimes fails, the defaults or the given values
    // are what get shown.
    ZQFileTime source[3] = {sourceCreation, sourceLastAccess, sourceLastWrite};
    if (!sourceTimesGiven) {
        ReadTimes(sourcePath, source);
        // Read source times are stored back in the fields. The destination's read times stay only
        // in the local array.
        sourceCreation = source[0];
        sourceLastAccess = source[1];
        sourceLastWrite = source[2];
    }
    ZQFileTime destination[3] = {destinationCreation, destinationLastAccess, destinationLastWrite};
    if (!destinationTimesGiven)
        ReadTimes(destinationPath, destination);
    FormatTimeLines(source, destination, sourceTimeLine, destinationTimeLine);
}

bool CSameFileDlg::IsChoiceOffered(int choice) const
{
    // Choices 0 and 1, newer-only and overwrite, are withdrawn for a folder; rename and skip, 2
    // and 3, remain.
    return !destinationIsFolder || choice >= 2;
}

std::array<const char*, 4> CSameFileDlg::MoveCaptions() const
{
    // Move captions follow the order of the radio ids given to the base.
    return {"新しいとき移動(&W)", "上書き移動(&V)", "ファイル名を変更(&R)", "移動しない(&N)"};
}
