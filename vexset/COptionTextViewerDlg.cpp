/*
 * Implements the choice of the standard text viewer. OnInitDialog copies the options into
 * viewerKind, externalViewer and killByShift, DoDataExchange moves those to and from the controls,
 * and OnOK writes them back. EnableFor keeps only the chosen kind's controls enabled, at start and
 * whenever a radio button is clicked or a program is picked.
 */
#include "vexset/COptionTextViewerDlg.h"

#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/framework/ZQDataExchange.h"
#include "ui/viewer/COptionTextViewer3.h"
#include "vexset/ZQDialogFrame.h"

#include <QDialog>

namespace {

using D = COptionTextViewerDlg;

constexpr char kProgramFilter[] = "実行ファイル|*.EXE;*.COM|全てのファイル|*.*||";
constexpr char kChooseTitle[] = "標準として使用するテキストビューワの指定";

const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    "標準テキストビューワの設定",
    0,
    {
        {D::kBuiltInRadio, ZQControlKind::RadioButton, "内蔵テキストビューワを標準として使う(&V)", kStyleGroup, {0, 0, 1, 4}},
        // The framework groups radio buttons that follow one another.
        {D::kExternalRadio, ZQControlKind::RadioButton, "外部のテキストビューワを標準として使う(&E)", 0, {2, 0, 1, 4}},
        {D::kBuiltInOptionsButton, ZQControlKind::Button, "内蔵テキストビューワの設定(&F)...", 0, {1, 1, 1, 2}},
        {D::kViewerEdit, ZQControlKind::Edit, "", 0, {3, 0, 1, 3}},
        {D::kBrowseButton, ZQControlKind::Button, "参照(&R)...", 0, {3, 3}},
        {D::kKillByShiftCheck, ZQControlKind::CheckBox, "[Shift]で終了(&S)", 0, {4, 0, 1, 4}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {5, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {5, 3}},
    },
};

}  // namespace

COptionTextViewerDlg::COptionTextViewerDlg() : ZQDialog(kTemplate) {}

bool COptionTextViewerDlg::OnInitDialog()
{
    // Any nonzero DefaultInEx selects the external viewer, index 1.
    viewerKind = ZQOptions::DefaultInEx != 0 ? 1 : 0;
    externalViewer = ZQOptions::ExTextViewer.Get();
    killByShift = ZQOptions::ExKillByShift != 0 ? 1 : 0;
    ZQDialogFrame::Fix(*GetWindow());
    const bool result = ZQDialog::OnInitDialog();
    // Runs after the base initialisation and uses the value read from the options, so the controls
    // start out enabled for the stored kind.
    EnableFor(viewerKind != 0);
    return result;
}

void COptionTextViewerDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Radio(dx, kBuiltInRadio, viewerKind);
    DDX_Text(dx, kViewerEdit, externalViewer);
    DDX_Check(dx, kKillByShiftCheck, killByShift);
}

bool COptionTextViewerDlg::OnCommand(int id, int code)
{
    // Only clicks are handled here; every other notice goes to the base class.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kBuiltInRadio:
        EnableFor(false);
        return true;
    case kExternalRadio:
        EnableFor(true);
        return true;
    case kBuiltInOptionsButton: {
        // Its OK stores the built-in viewer's options in memory at once.
        COptionTextViewer3 options;
        // The result is not used, since that dialog stores its own values in memory on OK.
        options.DoModal();
        return true;
    }
    case kBrowseButton:
        ChooseViewer();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void COptionTextViewerDlg::EnableFor(bool external)
{
    EnableDlgItem(kBuiltInOptionsButton, !external);
    EnableDlgItem(kViewerEdit, external);
    EnableDlgItem(kBrowseButton, external);
    EnableDlgItem(kKillByShiftCheck, external);
}

void COptionTextViewerDlg::ChooseViewer()
{
    ZQPath current(GetDlgItemText(kViewerEdit));
    // The quotes are removed so the file chooser gets a bare path. The chosen path is quoted again
    // only if it needs it before it goes back into the edit.
    current.Unquote();
    const std::string chosen = ChooseFileToOpen(GetWindow(), kChooseTitle, kProgramFilter, current.GetText());
    if (chosen.empty())
        return;
    ZQPath quoted(chosen);
    quoted.QuoteIfNeeded();
    SetDlgItemText(kViewerEdit, quoted.GetText());
    // Picking a program also selects the external viewer, because the radio buttons are set here
    // in code rather than clicked.
    CheckDlgButton(kBuiltInRadio, 0);
    CheckDlgButton(kExternalRadio, 1);
    EnableFor(true);
}

void COptionTextViewerDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Index 1, the external viewer, stores 1 and the built-in viewer stores 0.
    ZQOptions::DefaultInEx = viewerKind == 1 ? 1 : 0;
    ZQOptions::ExTextViewer.Set(externalViewer);
    ZQOptions::ExKillByShift = killByShift;
    EndDialog(IDOK);
}
