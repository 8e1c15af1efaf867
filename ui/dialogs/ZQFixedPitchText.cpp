#include "ui/dialogs/ZQFixedPitchText.h"

#include "options/ZQOptions.h"
#include "ui/framework/ZQFontSubstitution.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTabColumns = 8;
/// The most of the screen a report takes; a longer text scrolls.
constexpr double kScreenShare = 0.8;

QFont AtSizeOf(QFont font, const QFont& base)
{
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF());
    else
        font.setPixelSize(base.pixelSize());
    // Every character keeps its own advance, so columns stay columns.
    font.setKerning(false);
    return font;
}

/// Every half-width character one cell wide and every full-width one two,
/// as the report's padding counts them.
bool KeepsColumns(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int half = metrics.horizontalAdvance(QLatin1Char('W'));
    return half > 0 && metrics.horizontalAdvance(QLatin1Char('i')) == half &&
           metrics.horizontalAdvance(QChar(0x3042)) == 2 * half && metrics.horizontalAdvance(QChar(0xFF1A)) == 2 * half;
}

}  // namespace

QFont FixedPitchFont(const QFont& base)
{
    // Judged by the advances, not by the font's own claim: a Japanese
    // gothic with half- and full-width characters in one grid calls
    // itself proportional.
    QFont named(QString::fromStdString(ZQFontSubstitution::FamilyFor(ZQOptions::FontName.Get())));
    named.setStyleHint(QFont::TypeWriter);
    named = AtSizeOf(named, base);
    if (KeepsColumns(named))
        return named;
    return AtSizeOf(QFontDatabase::systemFont(QFontDatabase::FixedFont), base);
}

void ShowFixedPitch(QPlainTextEdit& edit)
{
    const QFont font = FixedPitchFont(edit.font());
    edit.setFont(font);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(font);
    edit.setTabStopDistance(kTabColumns * metrics.horizontalAdvance(QLatin1Char(' ')));

    // Measured as the edit lays its lines out, with the fonts that stand
    // in for characters the font lacks, which may make a line taller.
    QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
    qreal widest = 0;
    qreal height = 0;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        height += layout->blockBoundingRect(block).height();
        if (const QTextLayout* lines = block.layout(); lines && lines->lineCount() > 0)
            widest = std::max(widest, lines->lineAt(0).naturalTextWidth());
    }
    // The document's margins on both sides, the frame, one character for
    // the cursor at a line's end, and one line below the last: the edit
    // scrolls a text that only just fits.
    const int margins = 2 * (edit.frameWidth() + static_cast<int>(edit.document()->documentMargin()));
    QSize wanted(static_cast<int>(std::ceil(widest)) + margins + metrics.averageCharWidth(),
                 static_cast<int>(std::ceil(height)) + margins + metrics.lineSpacing());
    if (const QScreen* screen = edit.screen()) {
        const QSize room = screen->availableGeometry().size() * kScreenShare;
        // A text taller than the room scrolls, and its scroll bar takes
        // width of its own.
        if (wanted.height() > room.height())
            wanted.rwidth() += edit.verticalScrollBar()->sizeHint().width();
        wanted = wanted.boundedTo(room);
    }
    edit.setMinimumSize(wanted);
}
