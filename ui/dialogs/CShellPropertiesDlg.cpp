/*
 * Reads a path's attribute data once in OnInitDialog and writes it into read-only edits and
 * disabled check boxes, so the dialog only displays. The caption, name and folder come from the
 * path itself. For a file the kind comes from a MIME lookup, and the size, the three times and
 * four attribute bits come from the attribute data. When the data cannot be read, the dialog ends
 * with IDCANCEL before the base initialisation runs.
 */
#include "ui/dialogs/CShellPropertiesDlg.h"

#include "common/ZQFileTime.h"
#include "common/ZQSizeText.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"

#include <QMimeDatabase>
#include <QString>

namespace {

constexpr int kName = 1001;
constexpr int kKind = 1002;
constexpr int kFolder = 1003;
constexpr int kSize = 1004;
constexpr int kCreated = 1005;
constexpr int kWritten = 1006;
constexpr int kAccessed = 1007;
constexpr int kReadOnly = 1008;
constexpr int kHidden = 1009;
constexpr int kSystem = 1010;
constexpr int kArchive = 1011;

ZQControlTemplate Label(const char* text, int row)
{
    return {IDC_STATIC, ZQControlKind::Static, text, 0, {row, 0}};
}

ZQControlTemplate Field(int id, int row)
{
    return {id, ZQControlKind::Edit, "", kStyleReadOnly, {row, 1, 1, 3}};
}

ZQControlTemplate Attribute(int id, const char* text, int column)
{
    return {id, ZQControlKind::CheckBox, text, kStyleDisabled, {7, column}};
}

const ZQDialogTemplate kTemplate{
    CShellPropertiesDlg::kTemplateId,
    "プロパティ",
    0,
    {
        Label("名前:", 0),         Field(kName, 0),
        Label("種類:", 1),         Field(kKind, 1),
        Label("場所:", 2),         Field(kFolder, 2),
        Label("サイズ:", 3),       Field(kSize, 3),
        Label("作成日時:", 4),     Field(kCreated, 4),
        Label("更新日時:", 5),     Field(kWritten, 5),
        Label("アクセス日時:", 6), Field(kAccessed, 6),
        Attribute(kReadOnly, "読み取り専用", 0),
        Attribute(kHidden, "隠しファイル", 1),
        Attribute(kSystem, "システム", 2),
        Attribute(kArchive, "アーカイブ", 3),
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {8, 3}},
    },
};

// A zero time gives an empty field rather than a formatted date.
std::string TimeText(const plat::FILETIME& time)
{
    const ZQFileTime value(time);
    return value.IsZero() ? std::string() : value.FormatDate() + " " + value.FormatTimeText();
}

// A directory gets a fixed text. A file's kind is the MIME database's description of its host
// path.
std::string KindText(const ZQPath& path, bool directory)
{
    if (directory)
        return "フォルダ";
    const std::string host = plat::ToHost(path);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(host));
    return type.comment().toStdString();
}

}  // namespace

CShellPropertiesDlg::CShellPropertiesDlg() : ZQDialog(kTemplate) {}

bool CShellPropertiesDlg::OnInitDialog()
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    if (!plat::GetFileAttributesEx(path, &data)) {
        EndDialog(IDCANCEL);
        return false;
    }
    const bool directory = data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY;
    // A root has no file name, so its whole text serves as the name and its folder field stays
    // empty.
    const std::string name = path.IsRoot() ? path.GetText() : path.GetFileName();
    SetWindowText(name + "のプロパティ");
    SetDlgItemText(kName, name);
    SetDlgItemText(kKind, KindText(path, directory));
    SetDlgItemText(kFolder, path.IsRoot() ? std::string() : path.GetParent().GetText());
    // A directory keeps the size field empty.
    if (!directory) {
        // The two 32-bit halves are joined: high 1 and low 5 give 4294967301 bytes.
        const std::uint64_t size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
        std::string text = FormatSizeGrouped(size);
        // Leading spaces of the formatted number are cut. Text made only of spaces becomes empty,
        // because find_first_not_of then gives npos and the erase reaches the end.
        text.erase(0, text.find_first_not_of(' '));
        SetDlgItemText(kSize, text + " バイト");
    }
    SetDlgItemText(kCreated, TimeText(data.ftCreationTime));
    SetDlgItemText(kWritten, TimeText(data.ftLastWriteTime));
    SetDlgItemText(kAccessed, TimeText(data.ftLastAccessTime));
    const std::pair<int, plat::DWORD> attributes[] = {{kReadOnly, plat::FILE_ATTRIBUTE_READONLY},
                                                      {kHidden, plat::FILE_ATTRIBUTE_HIDDEN},
                                                      {kSystem, plat::FILE_ATTRIBUTE_SYSTEM},
                                                      {kArchive, plat::FILE_ATTRIBUTE_ARCHIVE}};
    // Each box is checked when its bit is set. The template creates the boxes disabled, so the
    // user cannot change them.
    for (const auto& [id, bit] : attributes)
        CheckDlgButton(id, (data.dwFileAttributes & bit) ? 1 : 0);
    return ZQDialog::OnInitDialog();
}
