/*
 * Builds the cancel dialog. OnInitDialog walks the command slots from First to Next and adds one
 * list line per slot, keeping each slot's shared pointer in m_slots at the same index as its line.
 * The buttons and a double click map the chosen line back to its slot and ask it, or every listed
 * slot, to cancel. Either way the dialog closes with IDCANCEL.
 */
#include "ui/dialogs/CCancelThreadDlg.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandThread.h"

#include <QListWidget>
#include <QString>

#include <algorithm>

namespace {

constexpr int kThreadList = 1349;
constexpr int kCancelOne = 1350;
constexpr int kCancelAll = 1351;

const ZQDialogTemplate kTemplate{
    CCancelThreadDlg::kTemplateId,
    "命令のキャンセル",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・スレッド一覧（実行中のものは一時停止させています）", 0, {0, 0, 1, 3}},
        {kThreadList, ZQControlKind::ListBox, "", 0, {1, 0, 1, 3}},
        {kCancelOne, ZQControlKind::Button, "終了させる(&E)", kStyleDefault, {2, 0}},
        {kCancelAll, ZQControlKind::Button, "全て終了(&A)", 0, {2, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {2, 2}},
    },
};

}  // namespace

CCancelThreadDlg::CCancelThreadDlg() : ZQDialog(kTemplate) {}

bool CCancelThreadDlg::OnInitDialog()
{
    const bool focus = ZQDialog::OnInitDialog();
    auto* list = static_cast<QListWidget*>(GetDlgItem(kThreadList));
    m_slots.clear();
    // Row of the first busy slot, or -1 while none is busy; with every slot idle the first line is
    // chosen.
    int firstBusy = -1;
    for (std::shared_ptr<ZQCommandThread> slot = ZQCommandThread::First(); slot; slot = ZQCommandThread::Next()) {
        if (firstBusy < 0 && slot->IsBusy())
            firstBusy = list->count();
        list->addItem(QString::fromStdString(slot->DisplayText()));
        m_slots.push_back(std::move(slot));
    }
    // The line that "終了させる" acts on is one whose command runs, so that
    // it ends something without the user looking for it.
    if (list->count() > 0)
        list->setCurrentRow(std::max(firstBusy, 0));
    return focus;
}

bool CCancelThreadDlg::OnCommand(int id, int code)
{
    // A double click on a line acts like the 終了させる button.
    if ((id == kCancelOne && code == BN_CLICKED) || (id == kThreadList && code == LBN_DBLCLK)) {
        CancelSelected();
        return true;
    }
    if (id == kCancelAll && code == BN_CLICKED) {
        CancelAll();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CCancelThreadDlg::CancelSelected()
{
    const int row = static_cast<QListWidget*>(GetDlgItem(kThreadList))->currentRow();
    // With no line chosen (row -1), or a row beyond the stored slots, nothing is cancelled and the
    // dialog stays open.
    if (row < 0 || row >= static_cast<int>(m_slots.size()))
        return;
    m_slots[static_cast<std::size_t>(row)]->RequestCancel();
    EndDialog(IDCANCEL);
}

void CCancelThreadDlg::CancelAll()
{
    for (const std::shared_ptr<ZQCommandThread>& slot : m_slots)
        slot->RequestCancel();
    EndDialog(IDCANCEL);
}
