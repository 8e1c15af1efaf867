// Every dialog of the program, built at its natural size: no group box's
// title lies over a control, no two controls overlap, no text or button is
// cut, the caption fits, and a report list shows all its columns.

#include "tests/app/ZQTestApplication.h"
#include "tests/ui/ZQModalDriver.h"
#include "ui/dialogs/CAttributesDlg.h"
#include "ui/dialogs/CCancelThreadDlg.h"
#include "ui/dialogs/CChangeDriveDlg.h"
#include "ui/dialogs/CDefaultSortDlg.h"
#include "ui/dialogs/CEasyViewDlg.h"
#include "ui/dialogs/CExecAppDlg.h"
#include "ui/dialogs/CExecHistoryDlg.h"
#include "ui/dialogs/CExecPromptDlg.h"
#include "ui/dialogs/CExtColorDlg.h"
#include "ui/dialogs/CFileInfoToClipBoardDlg.h"
#include "ui/dialogs/CHistoryDirDlg2.h"
#include "ui/dialogs/CIncrimentalSearchDlg.h"
#include "ui/dialogs/CInputDlg.h"
#include "ui/dialogs/CJumpDirDlg.h"
#include "ui/dialogs/CMakeDirDlg.h"
#include "ui/dialogs/COpenOtherAppDlg.h"
#include "ui/dialogs/COptionDllDlg.h"
#include "ui/dialogs/COptionExtDlg.h"
#include "ui/dialogs/COptionInternalDlg.h"
#include "ui/dialogs/CRegistAppDlg.h"
#include "ui/dialogs/CRegistDirDlg.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/CReportDlg.h"
#include "ui/dialogs/CSameDirDlg.h"
#include "ui/dialogs/CSameFileDlg.h"
#include "ui/dialogs/CScrOptCommonPage.h"
#include "ui/dialogs/CScrOptInfoPage.h"
#include "ui/dialogs/CScrOptViewPage.h"
#include "ui/dialogs/CSelectDirDlg.h"
#include "ui/dialogs/CSelectDirHistoryDlg.h"
#include "ui/dialogs/CSelectSystemFolderDlg.h"
#include "ui/dialogs/CShellPropertiesDlg.h"
#include "ui/dialogs/CSortOptionDlg.h"
#include "ui/dialogs/CTimeStampDlg.h"
#include "ui/dialogs/CUnpackArchiveDlg.h"
#include "ui/framework/CRevListCtrl.h"
#include "ui/framework/ZQDialog.h"
#include "ui/viewer/COptionTextViewer3.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Constructs a dialog only to take its template. The object is destroyed as soon as the template
// has been copied out.
template <class Dialog>
ZQDialogTemplate TemplateOf()
{
    return Dialog().GetTemplate();
}

// Built on first use and kept until the process ends. Each listed dialog or property page gives
// one template, and the layout test builds each from that template alone.
const std::vector<ZQDialogTemplate>& AllTemplates()
{
    static const std::vector<ZQDialogTemplate> kTemplates = {
        TemplateOf<CAttributesDlg>(),         TemplateOf<CCancelThreadDlg>(),     TemplateOf<CChangeDriveDlg>(),
        TemplateOf<CDefaultSortDlg>(),        TemplateOf<CEasyViewDlg>(),         TemplateOf<CExecAppDlg>(),
        TemplateOf<CExecHistoryDlg>(),        TemplateOf<CExecPromptDlg>(),       TemplateOf<CExtColorDlg>(),
        TemplateOf<CFileInfoToClipBoardDlg>(), TemplateOf<CHistoryDirDlg2>(),     TemplateOf<CIncrimentalSearchDlg>(),
        TemplateOf<CInputDlg>(),              TemplateOf<CJumpDirDlg>(),          TemplateOf<CMakeDirDlg>(),
        TemplateOf<COpenOtherAppDlg>(),       TemplateOf<COptionDllDlg>(),        TemplateOf<COptionExtDlg>(),
        TemplateOf<COptionInternalDlg>(),     TemplateOf<CRegistAppDlg>(),        TemplateOf<CRegistDirDlg>(),
        TemplateOf<CRenameFileDlg>(),         TemplateOf<CReportDlg>(),           TemplateOf<CSameDirDlg>(),
        TemplateOf<CSameFileDlg>(),           TemplateOf<CScrOptCommonPage>(),    TemplateOf<CScrOptInfoPage>(),
        TemplateOf<CScrOptViewPage>(),        TemplateOf<CSelectDirDlg>(),        TemplateOf<CSelectDirHistoryDlg>(),
        TemplateOf<CSelectSystemFolderDlg>(), TemplateOf<CShellPropertiesDlg>(),  TemplateOf<CSortOptionDlg>(),
        TemplateOf<CTimeStampDlg>(),          TemplateOf<CUnpackArchiveDlg>(),    TemplateOf<COptionTextViewer3>(),
    };
    return kTemplates;
}

// Maps the widget's own rectangle into the window's coordinates, so that widgets nested under
// different parents compare in one space.
QRect RectIn(const QWidget& window, const QWidget& widget)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Gives a readable name for fault messages: the text of a label or button, the title of a group
// box, and the object name of anything else.
QString NameOf(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(&widget))
        return group->title();
    return widget.objectName();
}

/// What is wrong with the layout of a shown dialog window, one line each.
std::vector<std::string> LayoutFaults(const QWidget& window)
{
    std::vector<std::string> faults;
    auto fault = [&](const QString& text) { faults.push_back(text.toStdString()); };
    std::vector<const QWidget*> controls;
    std::vector<const QGroupBox*> groups;
    // Only direct children whose object name starts with "id" are checked. Group boxes go to a
    // separate list because their frames are meant to enclose controls, and only their titles must
    // stay clear.
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().startsWith(QStringLiteral("id")))
            continue;
        if (auto* group = qobject_cast<const QGroupBox*>(child))
            groups.push_back(group);
        else
            controls.push_back(child);
    }
    for (const QGroupBox* group : groups) {
        QRect title = RectIn(window, *group);
        // Only the band above the group's top contents margin counts as the title, so controls
        // inside the frame below it raise no fault.
        title.setHeight(group->contentsMargins().top());
        for (const QWidget* control : controls)
            if (title.intersects(RectIn(window, *control)))
                fault(QStringLiteral("group box \"%1\" covers \"%2\"").arg(group->title(), NameOf(*control)));
    }
    // Each unordered pair is tested once because j starts past i. Four controls give six checks.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (RectIn(window, *controls[i]).intersects(RectIn(window, *controls[j])))
                fault(QStringLiteral("\"%1\" overlaps \"%2\"").arg(NameOf(*controls[i]), NameOf(*controls[j])));
    for (const QWidget* control : controls) {
        // Only labels and buttons are checked for cut text: a width below the size hint's width
        // counts as cut.
        const bool text = qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control);
        if (text && control->width() < control->sizeHint().width())
            fault(QStringLiteral("\"%1\" is cut").arg(NameOf(*control)));
        // Lists whose header has zero length are skipped. Otherwise the viewport must be at least
        // as wide as the header, and the message includes both widths and the hint.
        if (auto* list = dynamic_cast<const CRevListCtrl*>(control); list && list->header()->length() > 0)
            if (list->viewport()->width() < list->header()->length())
                fault(QStringLiteral("list %1 hides columns: %2 < %3, hint %4")
                          .arg(list->objectName())
                          .arg(list->viewport()->width())
                          .arg(list->header()->length())
                          .arg(list->sizeHint().width()));
    }
    // The caption is measured in the window's own font against the window's width.
    const int caption = window.fontMetrics().horizontalAdvance(window.windowTitle());
    if (window.width() < caption)
        fault(QStringLiteral("caption \"%1\" does not fit").arg(window.windowTitle()));
    return faults;
}

TEST(ZQDialogLayoutTest, EveryTemplateShowsEachControlWhole)
{
    EnsureTestApplication();
    for (const ZQDialogTemplate& dialogTemplate : AllTemplates()) {
        SCOPED_TRACE(dialogTemplate.caption);
        // A plain ZQDialog built from the template, so only the template's layout is measured and
        // not any setup done by the dialog class.
        ZQDialog probe(dialogTemplate);
        std::vector<std::string> faults;
        // The callback records the faults and then rejects the window, which lets DoModal return
        // so the loop can go on to the next template.
        WhenModalShows([&](QWidget& window) {
            faults = LayoutFaults(window);
            static_cast<QDialog&>(window).reject();
        });
        probe.DoModal();
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
}

// Here the dialog class itself is run rather than its template, so its own setup on top of the
// template is measured, including the check that its report list shows every column.
TEST(ZQDialogLayoutTest, ReportListOpensWideEnoughForItsColumns)
{
    EnsureTestApplication();
    CDefaultSortDlg dialog;
    std::vector<std::string> faults;
    WhenModalShows([&](QWidget& window) {
        faults = LayoutFaults(window);
        static_cast<QDialog&>(window).reject();
    });
    dialog.DoModal();
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
