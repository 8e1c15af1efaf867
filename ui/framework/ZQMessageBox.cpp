#include "ui/framework/ZQMessageBox.h"

#include "common/ZQWinConstants.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

constexpr char kProgramName[] = "zq/y";

struct BoxButton {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

std::vector<BoxButton> ButtonsOf(unsigned int type)
{
    const BoxButton ok{IDOK, "OK", QMessageBox::AcceptRole};
    const BoxButton cancel{IDCANCEL, "キャンセル", QMessageBox::RejectRole};
    const BoxButton yes{IDYES, "はい(&Y)", QMessageBox::YesRole};
    const BoxButton no{IDNO, "いいえ(&N)", QMessageBox::NoRole};
    const BoxButton abort{IDABORT, "中止(&A)", QMessageBox::RejectRole};
    const BoxButton retry{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole};
    const BoxButton ignore{IDIGNORE, "無視(&I)", QMessageBox::ActionRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(unsigned int type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

unsigned int KeysOf(Qt::KeyboardModifiers modifiers)
{
    unsigned int keys = 0;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    return keys;
}

// Remembers the modifiers of the input that pressed a button: by the time
// the box returns the user may have let go of them. A button's access key
// answers at once, as a click does, instead of showing the button pressed
// for a moment first.
class ClickKeys final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            if (auto* button = qobject_cast<QAbstractButton*>(watched);
                button && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
                m_modifiers = QGuiApplication::keyboardModifiers();
                m_seen = true;
                button->click();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            m_modifiers = static_cast<QInputEvent*>(event)->modifiers();
            m_seen = true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    Qt::KeyboardModifiers Modifiers() const
    {
        return m_seen ? m_modifiers : QGuiApplication::queryKeyboardModifiers();
    }

private:
    Qt::KeyboardModifiers m_modifiers;
    bool m_seen = false;
};

// A box with a short text ("報告書.txt" under "ファイルごみ箱削除に失敗")
// is narrower than its caption, and the window manager cuts the caption.
// Qt leaves room for the caption's text alone; a spacer under the box's
// rows widens it by the title bar's icon and buttons too.
void FitCaption(QMessageBox& box, const std::string& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(ZQMessageBox::CaptionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int ZQMessageBox::CaptionWidth(const std::string& caption)
{
    // The font Qt itself measures a box's title with.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(QString::fromStdString(caption)) + kTitleBarRoom;
}

ZQUiService::BoxAnswer ZQMessageBox::Show(QWidget* owner, const std::string& text, const std::string& caption,
                                          unsigned int type)
{
    QMessageBox box(IconOf(type), QString::fromStdString(caption.empty() ? kProgramName : caption),
                    QString::fromStdString(text), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    FitCaption(box, box.windowTitle().toStdString());
    const std::vector<BoxButton> buttons = ButtonsOf(type);
    std::vector<QPushButton*> made;
    ClickKeys clickKeys;
    for (const BoxButton& button : buttons) {
        made.push_back(box.addButton(QString::fromUtf8(button.text), button.role));
        made.back()->installEventFilter(&clickKeys);
    }
    const std::size_t fallback = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(made[fallback < made.size() ? fallback : 0]);
    // Escape gives cancel where there is one and the only button of a
    // one-button box; in the other boxes Qt picks the No or Abort button.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].id == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(made[i]);
    box.exec();
    ZQUiService::BoxAnswer answer{IDCANCEL, KeysOf(clickKeys.Modifiers())};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == made[i])
            answer.id = buttons[i].id;
    return answer;
}
