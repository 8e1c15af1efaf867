#pragma once
// The pane as the program has it: the folder factory's first pane shown by
// a file view, with the user-interface service that carries the folder
// reader's result to it. The benchmarks that time a change of folder until
// its first page is painted share it.

#include "ui/framework/ZQQtUiService.h"
#include "ui/views/CFilerView.h"

#include <QImage>
#include <QMainWindow>

#include <chrono>
#include <string>

/// Seconds from `since` until now, on the steady clock.
double SecondsSince(std::chrono::steady_clock::time_point since);

class ZQBenchPane {
public:
    ZQBenchPane();
    ~ZQBenchPane();
    ZQBenchPane(const ZQBenchPane&) = delete;
    ZQBenchPane& operator=(const ZQBenchPane&) = delete;

    /// Shows what the pane starts with, painted once: a program's window
    /// is up (its fonts loaded) before the user changes a folder.
    void Settle();

    /// Changes to `folder` and returns once its first page is painted: the
    /// list shown names `folder` as its path, or (a folder reached through
    /// a link) as its real path. False when the change fails or takes more
    /// than two minutes.
    bool ChangeTo(const std::string& folder);

private:
    ZQQtUiService m_ui;
    QMainWindow m_window;
    CFilerView m_view;
    QImage m_image;
};
