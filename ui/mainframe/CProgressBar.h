#pragma once
// One command slot's bar in the thread-information bar: the part done in
// the highlight colour, the rest in the button colour, and the slot's text
// over both, in the highlight-text colour over the done part and the
// button-text colour over the rest, so that the text changes colour where
// the bar ends. A double-click goes on to the parent (Qt hands ignored
// mouse events up), which knows what the bar stands for.

#include <QWidget>

#include <string>

class CProgressBar final : public QWidget {
public:
    explicit CProgressBar(QWidget* parent = nullptr);

    /// 0-100; values outside are clamped.
    void SetPercent(int percent);
    int GetPercent() const { return m_percent; }

    void SetText(const std::string& text);
    std::string GetText() const { return m_text.toStdString(); }

    /// The width of the done part for `width` pixels at `percent`.
    static int DoneWidth(int width, int percent) { return width * percent / 100; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
    QString m_text;
};
