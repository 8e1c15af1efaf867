/*
 * The launcher dialog is built from a fixed template of group boxes, buttons and labels. Each
 * button click becomes the matching call on the configuration object, which runs its settings
 * dialog modally and returns only once that dialog has closed. F1 pressed anywhere in the launcher
 * opens help at the launcher's own context instead of reaching the focused control.
 */
#include "vexset/CVexsetDlg.h"

#include "common/ZQConfigProxy.h"
#include "common/ZQWinConstants.h"
#include "vexset/CZQConfig.h"
#include "vexset/ZQDialogFrame.h"
#include "vexset/ZQVexsetHelp.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

using D = CVexsetDlg;

// The help context of the launcher: the framework's base for dialogs plus
// its template number.
constexpr unsigned int kHelpContext = 0x20000 + D::kTemplateId;

const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    ZQConfigProxy::kWindowTitle,
    0,
    {
        {IDC_STATIC, ZQControlKind::GroupBox, "・設定", 0, {0, 0, 5, 2}},
        {D::kEditorButton, ZQControlKind::Button, "標準テキストエディタ設定", 0, {1, 0, 1, 2}},
        {D::kViewerButton, ZQControlKind::Button, "標準テキストビューワ設定", 0, {2, 0, 1, 2}},
        {D::kKeyBindButton, ZQControlKind::Button, "キー割り当て", 0, {3, 0, 1, 2}},
        {D::kMouseButton, ZQControlKind::Button, "マウス設定", 0, {4, 0}},
        {D::kOthersButton, ZQControlKind::Button, "その他の設定", 0, {4, 1}},
        {IDC_STATIC, ZQControlKind::GroupBox, "・その他の機能", 0, {5, 0, 2, 2}},
        {D::kKeyListButton, ZQControlKind::Button, "キー一覧の表示", 0, {6, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "(COMアドイン版)", 0, {7, 0}},
        {IDOK, ZQControlKind::Button, "閉じる", kStyleDefault, {7, 1}},
    },
};

}  // namespace

// The template is shared and static; the dialog only keeps a reference to `config`, which must
// stay alive as long as the launcher.
CVexsetDlg::CVexsetDlg(CZQConfig& config) : ZQDialog(kTemplate), m_config(config) {}

bool CVexsetDlg::OnInitDialog()
{
    // The frame is fixed before the base initialisation, with minimising allowed because the
    // launcher is the program's own main window.
    ZQDialogFrame::Fix(*GetWindow(), true);
    return ZQDialog::OnInitDialog();
}

bool CVexsetDlg::OnCommand(int id, int code)
{
    // Only clicks are dispatched here; every other notification code goes to the base unchanged.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    // Each handled case returns true only after the configuration call returns, so while a
    // settings dialog is open the launcher's handler is still inside that call.
    switch (id) {
    case kEditorButton:
        m_config.ShowDefaultTextEditorDlg();
        return true;
    case kViewerButton:
        m_config.ShowDefaultTextViewerDlg();
        return true;
    case kKeyBindButton:
        m_config.ShowKeyBindDlg();
        return true;
    case kMouseButton:
        m_config.ShowMouseOptionDlg();
        return true;
    case kOthersButton:
        m_config.ShowOtherOptionsDlg();
        return true;
    case kKeyListButton:
        m_config.ShowKeyBindList();
        return true;
    // Ids not listed here, IDOK among them, are left to the base.
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

bool CVexsetDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    // F1 is caught before the target widget sees it, and returning true consumes the key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowHelp(kHelpContext);
        return true;
    }
    return ZQDialog::PreTranslateMessage(target, event);
}
