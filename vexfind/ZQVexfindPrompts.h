#pragma once
// The search program's message boxes (caption "ファイル検索"), apart from
// the dialog so that tests can answer them.

#include <QString>

class QWidget;

class ZQVexfindPrompts {
public:
    virtual ~ZQVexfindPrompts() = default;
    /// A question with Yes and No, No the default; true for Yes.
    virtual bool Ask(QWidget* parent, const QString& text) = 0;
    /// A warning with OK.
    virtual void Warn(QWidget* parent, const QString& text) = 0;
};

/// The prompts as message boxes on the screen.
class ZQVexfindMessageBoxes : public ZQVexfindPrompts {
public:
    bool Ask(QWidget* parent, const QString& text) override;
    void Warn(QWidget* parent, const QString& text) override;
};
