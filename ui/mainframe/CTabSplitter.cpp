/*
 * Holds one pane's view next to a tab strip that appears only once there are two or more tabs, and
 * reports the user's tab choices through TabChosen. InsertTab, DeleteTab and SelectTab run inside
 * a ChangingScope, so the currentChanged signals that QTabBar emits for them are ignored; only the
 * user's changes reach OnCurrentChanged. An event filter on the strip also reports a click
 * released on it, so picking the tab that is already current is reported too. Layout splits the
 * widget between strip and view and is called wherever the strip's visibility or the selection can
 * change.
 */
#include "ui/mainframe/CTabSplitter.h"

#include "common/text/ZQTextWidth.h"
#include "platform/VolumeApi.h"
#include "ui/framework/ZQFontSubstitution.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

namespace {

// Around the strip and around the view.
constexpr int kMargin = 2;

// Sets the flag for the lifetime of a scope and restores the value it had before, so a nested
// scope leaves an enclosing one still set.
class ChangingScope {
public:
    explicit ChangingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ChangingScope() { m_flag = m_old; }
    ChangingScope(const ChangingScope&) = delete;
    ChangingScope& operator=(const ChangingScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

CTabSplitter::CTabSplitter(QWidget* parent) : QWidget(parent) {}

void CTabSplitter::CreateTabStrip(bool bottom)
{
    m_bottom = bottom;
    // The strip is made only once; a later call only moves it to the other side.
    if (!m_tabs) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("id%1").arg(kTabStripId));
        m_tabs->setFocusPolicy(Qt::NoFocus);
        m_tabs->setDrawBase(false);
        m_tabs->setExpanding(false);
        m_tabs->setUsesScrollButtons(true);
        // Nothing is elided, because TabCaption already cuts the text to kMaxTabTextBytes.
        m_tabs->setElideMode(Qt::ElideNone);
        QFont font(QString::fromStdString(ZQFontSubstitution::FamilyFor("ＭＳ Ｐゴシック")));
        font.setPointSize(9);
        m_tabs->setFont(font);
        // Lets eventFilter see the strip's mouse releases.
        m_tabs->installEventFilter(this);
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
    }
    m_tabs->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    Layout();
}

void CTabSplitter::SetPaneView(QWidget* view)
{
    if (view == m_view)
        return;
    // Deletes the old view, which the splitter owns. The early return above keeps a view from
    // deleting itself when it is set again.
    delete m_view;
    m_view = view;
    if (m_view) {
        m_view->setParent(this);
        m_view->show();
    }
    Layout();
}

void CTabSplitter::InsertTab(int index, const std::string& text)
{
    if (!m_tabs)
        return;
    ChangingScope changing(m_changing);
    const int before = m_tabs->count();
    m_tabs->insertTab(index, TabCaption(text));
    // Lays out only when the count goes from 0 or 1 up to 1 or 2, because that is when the strip
    // may appear; with two or more tabs before, it is already shown.
    if (before <= 1)
        Layout();
}

void CTabSplitter::DeleteTab(int index)
{
    if (!m_tabs || index < 0 || index >= m_tabs->count())
        return;
    ChangingScope changing(m_changing);
    m_tabs->removeTab(index);
    // Removing from 3 tabs to 2 keeps the strip, so only a drop to 1 or 0 needs a layout.
    if (m_tabs->count() <= 1)
        Layout();
}

void CTabSplitter::SelectTab(int index)
{
    if (!m_tabs)
        return;
    {
        ChangingScope changing(m_changing);
        // The scope ends before the selection is stored, so the signal this emits is ignored, and
        // m_selected is set here instead of in OnCurrentChanged.
        m_tabs->setCurrentIndex(index);
    }
    if (index != m_selected) {
        m_selected = index;
        Layout();
    }
}

void CTabSplitter::SetTabText(int index, const std::string& text)
{
    if (m_tabs && index >= 0 && index < m_tabs->count())
        m_tabs->setTabText(index, TabCaption(text));
}

int CTabSplitter::GetTabCount() const
{
    return m_tabs ? m_tabs->count() : 0;
}

std::string CTabSplitter::GetTabText(int index) const
{
    if (!m_tabs || index < 0 || index >= m_tabs->count())
        return {};
    // Undoes TabCaption's doubling: a tab showing "a&&b" gives back "a&b".
    return m_tabs->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
}

bool CTabSplitter::IsStripShown() const
{
    return m_tabs && m_tabs->count() > 1;
}

QString CTabSplitter::TabCaption(const std::string& text)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = ZQTextWidth::NextChar(text, end);
        // The cut falls on a character boundary. With 258 bytes followed by a 3-byte character,
        // next is 261, which is more than 259, so end stays at 258 and the whole character is
        // dropped.
        if (next > kMaxTabTextBytes)
            break;
        end = next;
    }
    QString caption = QString::fromStdString(plat::NameForDisplay(std::string_view(text).substr(0, end)));
    // QTabBar reads a single "&" as a mnemonic marker, so it is doubled to keep it as text.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

void CTabSplitter::OnCurrentChanged(int index)
{
    // Ignores changes made by the program and the -1 that QTabBar reports when it has no current
    // tab left.
    if (m_changing || index < 0)
        return;
    m_selected = index;
    Layout();
    TabChosen.Emit(index);
}

bool CTabSplitter::eventFilter(QObject* watched, QEvent* event)
{
    // A click that ends on the strip chooses the remembered tab, so that
    // a click on the current tab also activates the pane.
    if (watched == m_tabs && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) &&
            m_tabs->rect().contains(mouse->position().toPoint()) && m_selected >= 0)
            TabChosen.Emit(m_selected);
    }
    // The filter returns the base result, so the strip still handles the release itself.
    return QWidget::eventFilter(watched, event);
}

void CTabSplitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CTabSplitter::Layout()
{
    QRect client = rect();
    if (m_tabs) {
        const bool shown = IsStripShown();
        m_tabs->setVisible(shown);
        if (shown) {
            const int height = m_tabs->sizeHint().height();
            QRect strip(client.left() + kMargin, 0, std::max(0, client.width() - 2 * kMargin), height);
            if (m_bottom) {
                // For a 300-pixel-high widget and a strip hint of 24, the strip spans y 274 to
                // 297, and the view's area ends at 273.
                strip.moveBottom(client.bottom() - kMargin);
                client.setBottom(strip.top() - 1);
            } else {
                strip.moveTop(client.top() + kMargin);
                client.setTop(strip.bottom() + 1);
            }
            m_tabs->setGeometry(strip);
        }
    }
    if (m_view)
        m_view->setGeometry(client.adjusted(kMargin, kMargin, -kMargin, -kMargin));
    update();
}

void CTabSplitter::paintEvent(QPaintEvent*)
{
    // The splitter's border around the whole area.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // The rect is shrunk by one pixel so the border's right and bottom lines are drawn inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
