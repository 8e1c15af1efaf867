#pragma once
// A splitter of the main window. When the user lets go of one of its
// bars, the main window is told (command 32923) so that it can remember
// the new shares.

#include <QSplitter>

class CSplitBar final : public QSplitter {
public:
    explicit CSplitBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    /// The sizes of the first two cells along the split, 0 for a cell
    /// that does not exist.
    int FirstSize() const;
    int SecondSize() const;

protected:
    QSplitterHandle* createHandle() override;
};
