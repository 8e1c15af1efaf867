#pragma once
// WM_VISIT_MAINFRAME: a visitor on its way to the main frame, whose event
// handling runs GetVisitor().Visit(frame). A posted visitor is owned by its
// event and deleted with it, visited or not; a sent one is only borrowed
// from its sender.

#include "ui/framework/ZQFrameMessages.h"

#include <memory>

class CMainFrameVisitor;

class ZQVisitMainFrameEvent final : public QEvent {
public:
    explicit ZQVisitMainFrameEvent(std::unique_ptr<CMainFrameVisitor> posted);
    explicit ZQVisitMainFrameEvent(CMainFrameVisitor& sent);
    ~ZQVisitMainFrameEvent() override;

    CMainFrameVisitor& GetVisitor() const { return *m_visitor; }
    /// True for a posted visitor (the message's lParam 1).
    bool IsPosted() const { return m_owned != nullptr; }

private:
    std::unique_ptr<CMainFrameVisitor> m_owned;
    CMainFrameVisitor* m_visitor;
};
