/*
 * Builds a text from the target items of a pane's list and shows it in a read-only box, rebuilding
 * it whenever a choice changes; OK rebuilds once more, copies the text to the clipboard and saves
 * the choices. Mode 0 gives names (BuildNames); mode 1 gives either the renderer's own lines
 * (BuildLines) or CSV (BuildCsv) for the columns chosen in FileInfoColumns. Every rebuild first
 * asks m_guard for the list the pane still shows, and when it gets none the dialog ends as
 * cancelled. LoadSettings runs before the first rebuild, so the boxes and the text start from the
 * profile.
 */
#include "ui/dialogs/CFileInfoToClipBoardDlg.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQTextWidth.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/render/ZQRender.h"
#include "platform/Profile.h"
#include "ui/dialogs/COptionScreenSheet.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/framework/ZQDataExchange.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QString>

#include <memory>

namespace {

constexpr int kAddDirectoryCheck = 1598;
constexpr int kNamesOnlyRadio = 1604;
constexpr int kWithInfoRadio = 1605;
constexpr int kLongNameCheck = 1251;
constexpr int kFullPathCheck = 1600;
constexpr int kCsvCheck = 1608;
constexpr int kChooseColumnsButton = 1607;
constexpr int kTextEdit = 1569;
constexpr const char* kNewLine = "\r\n";

const ZQDialogTemplate kTemplate{
    CFileInfoToClipBoardDlg::kTemplateId,
    "ファイル情報クリップボード転送",
    0,
    {
        {kAddDirectoryCheck, ZQControlKind::CheckBox, "ディレクトリ情報を追加", 0, {0, 0, 1, 2}},
        {kNamesOnlyRadio, ZQControlKind::RadioButton, "ファイル名のみ", kStyleGroup, {1, 0}},
        {kWithInfoRadio, ZQControlKind::RadioButton, "その他のファイル情報つき", 0, {1, 1}},
        {kLongNameCheck, ZQControlKind::CheckBox, "長いファイル名", 0, {2, 0}},
        {kChooseColumnsButton, ZQControlKind::Button, "情報選択", 0, {2, 1}},
        {kFullPathCheck, ZQControlKind::CheckBox, "フルパス", 0, {3, 0}},
        {kCsvCheck, ZQControlKind::CheckBox, "CSV形式", 0, {3, 1}},
        {kTextEdit, ZQControlKind::Edit, "", kStyleMultiLine | kStyleReadOnly, {4, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "全てコピー", kStyleDefault, {5, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {5, 1}},
    },
};

// Strips blanks only, not tabs, from both ends; "  ab " gives "ab", and an empty or all-blank text
// gives "".
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // A non-blank was found, so find_last_not_of cannot return npos here.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The 8.3 name of the item; an item without one (every name is long
/// here) goes by its long name.
std::string ShortNameOf(const ZQFileItem& item)
{
    // The short display is read as a fixed layout: the base in the first 8 characters and the
    // extension from position 9, both padded with blanks. For example, "README   TXT" gives base
    // "README" and extension "TXT", hence "README.TXT".
    const std::string layout = item.GetShortDisplay();
    const std::string base = Trimmed(layout.substr(0, 8));
    const std::string extension = layout.size() > 9 ? Trimmed(layout.substr(9)) : std::string();
    // A layout with neither part falls back to the long name.
    if (base.empty() && extension.empty())
        return item.GetNameText();
    return extension.empty() ? base : base + "." + extension;
}

std::string ShortFolder(const ZQFileOperator& source)
{
    // Used for names-only output with long names off, so the folder line is in the same 8.3 form
    // as the names.
    ZQPath folder = source.GetRealPath();
    return folder.MakeShortPath().GetText();
}

/// A time column: the date, and the time of day when `clockBit` is set.
std::string TimeField(const ZQFileTime& time, int flags, int clockBit)
{
    std::string value = time.FormatDate();
    // With the column's clock bit set, the value is the date, a blank and the time; without it,
    // only the date.
    if (flags & clockBit)
        value += " " + time.FormatTimeText();
    return value;
}

void AddCell(std::string& line, const std::string& cell)
{
    // Cells are joined with commas, and the first cell of a line has no comma before it.
    if (!line.empty())
        line += ',';
    line += cell;
}

}  // namespace

CFileInfoToClipBoardDlg::CFileInfoToClipBoardDlg() : ZQDialog(kTemplate) {}

void CFileInfoToClipBoardDlg::LoadSettings()
{
    addDirectory = static_cast<int>(plat::GetProfileInt(kSection, "AddDir", 1));
    // Any non-zero stored value is read as mode 1, so the radio index is always 0 or 1.
    mode = static_cast<int>(plat::GetProfileInt(kSection, "NameOrInfo", 0)) != 0 ? 1 : 0;
    longNames = static_cast<int>(plat::GetProfileInt(kSection, "LongName", 1));
    fullPath = static_cast<int>(plat::GetProfileInt(kSection, "FullPath", 0));
    csv = static_cast<int>(plat::GetProfileInt(kSection, "CSV", 0));
    columns.Load(kSection);
}

void CFileInfoToClipBoardDlg::SaveSettings() const
{
    plat::WriteProfileInt(kSection, "AddDir", addDirectory);
    plat::WriteProfileInt(kSection, "NameOrInfo", mode);
    plat::WriteProfileInt(kSection, "LongName", longNames);
    plat::WriteProfileInt(kSection, "FullPath", fullPath);
    plat::WriteProfileInt(kSection, "CSV", csv);
    columns.Save(kSection);
}

std::string CFileInfoToClipBoardDlg::QuoteField(const std::string& value)
{
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CFileInfoToClipBoardDlg::BuildText(const ZQFileOperator& source) const
{
    // Mode 0 ignores csv and columns, and mode 1 ignores longNames and fullPath, matching the
    // boxes Rebuild enables for each mode.
    if (mode == 0)
        return BuildNames(source);
    return csv ? BuildCsv(source) : BuildLines(source);
}

std::string CFileInfoToClipBoardDlg::BuildNames(const ZQFileOperator& source) const
{
    // The same long or short choice applies to the folder line, to the names and to the folder
    // each name is joined to.
    const std::string folder = longNames ? source.GetPath().GetText() : ShortFolder(source);
    std::string result;
    if (addDirectory)
        result += folder + kNewLine;
    // Only target items are visited: FirstTarget gives the first, NextTarget the next, and the
    // loop ends once the index reaches GetCount.
    for (int i = source.FirstTarget(); i < source.GetCount(); i = source.NextTarget(i)) {
        const ZQFileItem& item = *source.ItemAt(i);
        const std::string name = longNames ? item.GetNameText() : ShortNameOf(item);
        // With fullPath, each line is the folder joined to the name by ZQPath::Join; without it,
        // the line is the bare name.
        result += (fullPath ? ZQPath::Join(folder, name) : name) + kNewLine;
    }
    return result;
}

std::string CFileInfoToClipBoardDlg::BuildLines(const ZQFileOperator& source) const
{
    std::string result;
    if (addDirectory)
        result += source.GetPath().GetText() + kNewLine;
    const std::unique_ptr<ZQRender> renderer = source.NewRenderer();
    renderer->SetList(&source);
    // Layout is given a copy, so the dialog's columns stay as chosen whatever Layout does with its
    // argument.
    FileInfoColumns record = columns;
    renderer->Layout(record);
    for (int i = source.FirstTarget(); i < source.GetCount(); i = source.NextTarget(i)) {
        std::string line;
        renderer->RenderLine(i, line, false);
        // The mark column is the view's, not the file's.
        result += line.substr(ZQTextWidth::OffsetOfColumn(line, 2)) + kNewLine;
    }
    return result;
}

std::string CFileInfoToClipBoardDlg::BuildCsv(const ZQFileOperator& source) const
{
    // FileInfo is a bit set of columns, while the size has its own setting, where kSizeNone turns
    // the column off.
    const int flags = columns.FileInfo;
    const bool size = columns.FileSize != ZQRender::kSizeNone;
    std::string result;
    if (addDirectory)
        result += source.GetPath().GetText() + kNewLine;
    // The header names only the columns that are on, in the same order in which the rows add their
    // cells, so each cell falls under its heading.
    std::string header;
    if (flags & ZQRender::kLongName)
        AddCell(header, QuoteField("長い名前"));
    if (flags & ZQRender::kShortName)
        AddCell(header, QuoteField("短い名前"));
    if (size)
        AddCell(header, QuoteField("サイズ"));
    if (flags & ZQRender::kCreationTime)
        AddCell(header, QuoteField("作成時刻"));
    if (flags & ZQRender::kAccessTime)
        AddCell(header, QuoteField("アクセス時刻"));
    if (flags & ZQRender::kWriteTime)
        AddCell(header, QuoteField("修正時刻"));
    if (flags & ZQRender::kAttributes)
        AddCell(header, QuoteField("属性"));
    result += header + kNewLine;

    const std::unique_ptr<ZQRender> renderer = source.NewRenderer();
    renderer->SetList(&source);
    for (int i = source.FirstTarget(); i < source.GetCount(); i = source.NextTarget(i)) {
        const ZQFileItem& item = *source.ItemAt(i);
        std::string line;
        if (flags & ZQRender::kLongName)
            AddCell(line, QuoteField(item.GetNameText()));
        if (flags & ZQRender::kShortName)
            AddCell(line, QuoteField(ShortNameOf(item)));
        if (size)
            AddCell(line, std::to_string(item.GetSize()));
        if (flags & ZQRender::kCreationTime)
            AddCell(line, QuoteField(TimeField(item.GetCreationTime(), flags, ZQRender::kCreationClock)));
        if (flags & ZQRender::kAccessTime)
            AddCell(line, QuoteField(TimeField(item.GetAccessTime(), flags, ZQRender::kAccessClock)));
        if (flags & ZQRender::kWriteTime)
            AddCell(line, QuoteField(TimeField(item.GetWriteTime(), flags, ZQRender::kWriteClock)));
        if (flags & ZQRender::kAttributes) {
            std::string letters;
            renderer->RenderAttributes(letters, item);
            // The renderer's attribute letters are trimmed of their padding blanks before quoting.
            AddCell(line, QuoteField(Trimmed(letters)));
        }
        result += line + kNewLine;
    }
    return result;
}

bool CFileInfoToClipBoardDlg::OnInitDialog()
{
    // The guard ties the dialog to this pane and list before anything is built; the settings are
    // loaded before Rebuild pushes them and the text into the controls.
    m_guard = ZQPaneListGuard(pane, list);
    LoadSettings();
    const bool focus = ZQDialog::OnInitDialog();
    // The base class's focus result is kept, and Rebuild may end the dialog here if the pane no
    // longer shows the list.
    Rebuild();
    return focus;
}

void CFileInfoToClipBoardDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Check(dx, kAddDirectoryCheck, addDirectory);
    DDX_Radio(dx, kNamesOnlyRadio, mode);
    DDX_Check(dx, kLongNameCheck, longNames);
    DDX_Check(dx, kFullPathCheck, fullPath);
    DDX_Check(dx, kCsvCheck, csv);
    // The text is only shown; it is built from the fields.
    ZQShownName::Exchange(dx, kTextEdit, text);
}

bool CFileInfoToClipBoardDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kNamesOnlyRadio:
    case kWithInfoRadio:
    case kAddDirectoryCheck:
    case kLongNameCheck:
    case kFullPathCheck:
    case kCsvCheck:
        // Every click on a box or radio reads all the controls back and rebuilds, so the text
        // follows at once.
        UpdateData(true);
        Rebuild();
        return true;
    case kChooseColumnsButton: {
        // The sheet edits a copy; only its OK replaces columns, and a cancel keeps them.
        FileInfoColumns chosen = columns;
        CSelectFileInfoSheet sheet(&chosen);
        if (sheet.DoModal() == IDOK) {
            columns = chosen;
            Rebuild();
        }
        return true;
    }
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CFileInfoToClipBoardDlg::OnOK()
{
    UpdateData(true);
    // The text copied is the one built now, from the list as it is now.
    if (!Rebuild())
        return;
    // Text on this desktop ends its lines with a line feed alone.
    QString plain = QString::fromStdString(text);
    QGuiApplication::clipboard()->setText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The choices are saved only when the text was copied, so Cancel saves nothing.
    SaveSettings();
    EndDialog(IDOK);
}

bool CFileInfoToClipBoardDlg::Rebuild()
{
    const ZQFileOperator* shown = m_guard.Current();
    if (!shown) {
        EndDialog(IDCANCEL);
        return false;
    }
    const bool names = mode == 0;
    // Only the options of the current mode stay enabled: long name and full path for names only,
    // the column button and CSV for information.
    EnableDlgItem(kLongNameCheck, names);
    EnableDlgItem(kFullPathCheck, names);
    EnableDlgItem(kChooseColumnsButton, !names);
    EnableDlgItem(kCsvCheck, !names);
    text = BuildText(*shown);
    UpdateData(false);
    return true;
}
