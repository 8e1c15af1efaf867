#pragma once
// Checks of a text shown in a fixed-pitch font, for the dialogs whose
// reports are padded by columns.

#include <gtest/gtest.h>

#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

/// Half-width characters take one cell, full-width ones two, and no line
/// wraps.
inline void ExpectFixedPitchCells(const QPlainTextEdit& edit)
{
    const int cell = edit.fontMetrics().horizontalAdvance(QLatin1Char('W'));
    EXPECT_EQ(edit.fontMetrics().horizontalAdvance(QLatin1Char('i')), cell);
    EXPECT_EQ(edit.fontMetrics().horizontalAdvance(QStringLiteral("：")), 2 * cell);
    EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
}

/// The x at which line `line` of the shown text holds `text` last, as drawn;
/// -1 when the line does not hold it.
inline int DrawnColumn(const QPlainTextEdit& edit, int line, const QString& text)
{
    const QTextBlock block = edit.document()->findBlockByNumber(line);
    const int at = block.text().lastIndexOf(text);
    if (at < 0)
        return -1;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + at);
    return edit.cursorRect(cursor).x();
}
