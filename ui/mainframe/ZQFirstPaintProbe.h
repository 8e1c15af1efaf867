#pragma once
// Tells when a window's first picture is on the screen, for the start-up
// benchmark: with ZQY_FIRST_PAINT_PROBE naming a file, the steady clock's
// reading (seconds) at the end of the window's first paint is written to
// that file. Without the variable nothing is installed. User-interface
// thread only.

#include <QObject>

#include <functional>

class QWidget;

class ZQFirstPaintProbe : public QObject {
public:
    /// Watches `window` when the variable is set; `then` runs after the
    /// reading is written.
    static void InstallIfAsked(QWidget& window, std::function<void()> then = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZQFirstPaintProbe(QWidget& window, QString file, std::function<void()> then);
    void WriteReading();

    QWidget& m_window;
    QString m_file;
    std::function<void()> m_then;
};
