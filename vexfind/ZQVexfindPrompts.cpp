/*
 * Shows the search program's questions and warnings as modal message boxes with a shared caption,
 * each with its own labelled buttons instead of the standard ones.
 */
#include "vexfind/ZQVexfindPrompts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("ファイル検索");

}  // namespace

bool ZQVexfindMessageBoxes::Ask(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    // No is both the default and the escape button, so Enter and Escape both answer No.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void ZQVexfindMessageBoxes::Warn(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kCaption, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}
