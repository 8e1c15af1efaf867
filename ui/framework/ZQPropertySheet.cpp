/*
 * Builds a tabbed dialog from an OK/Cancel template and from pages added before it opens.
 * OnInitDialog creates each page's window inside its own tab, in AddPage order. OK runs every
 * page's OnKillActive, stops at the first refusal and shows that page; only when all pages pass
 * does it call each page's OnApply and end with IDOK. A page sends its own OK and Cancel clicks to
 * its sheet.
 */
#include "ui/framework/ZQPropertySheet.h"

#include "common/ZQWinConstants.h"

#include <QDialog>
#include <QGridLayout>
#include <QTabWidget>

namespace {

constexpr int kTabsRow = 0;

// The tabs fill row 0 across both columns, and OK and Cancel sit below them in row 1, columns 0
// and 1.
ZQDialogTemplate SheetTemplate(int id, const std::string& caption)
{
    return ZQDialogTemplate{
        id,
        caption,
        0,
        {
            {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {1, 0}},
            {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {1, 1}},
        },
    };
}

}  // namespace

bool ZQPropertyPage::OnCommand(int id, int code)
{
    // A page with no sheet leaves these clicks to the plain dialog handling.
    if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL) && m_sheet) {
        if (id == IDOK)
            m_sheet->OnOK();
        else
            m_sheet->EndDialog(IDCANCEL);
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

ZQPropertySheet::ZQPropertySheet(int id, const std::string& caption) : ZQDialog(SheetTemplate(id, caption)) {}

void ZQPropertySheet::AddPage(ZQPropertyPage* page)
{
    page->SetSheet(this);
    m_pages.push_back(page);
}

ZQPropertyPage* ZQPropertySheet::GetPage(int index) const
{
    // An index out of range, negative included, gives null instead of reading the vector.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int ZQPropertySheet::GetActiveIndex() const
{
    // Gives -1 before OnInitDialog and after OnDestroy, when no tab widget exists.
    return m_tabs ? m_tabs->currentIndex() : -1;
}

bool ZQPropertySheet::SetActivePage(int index)
{
    if (!m_tabs || index < 0 || index >= m_tabs->count())
        return false;
    m_tabs->setCurrentIndex(index);
    return true;
}

std::string ZQPropertySheet::GetPageTitle(int index) const
{
    return m_tabs && index >= 0 && index < m_tabs->count() ? m_tabs->tabText(index).toStdString() : std::string();
}

bool ZQPropertySheet::OnInitDialog()
{
    m_tabs = new QTabWidget(GetWindow());
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    PlaceInGrid(m_tabs, {kTabsRow, 0, 1, 2});
    for (ZQPropertyPage* page : m_pages) {
        QWidget* tab = new QWidget;
        auto* layout = new QGridLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        // A page that yields no window still gets an empty tab, so tab indices stay equal to page
        // indices, which SetActivePage in OnOK relies on.
        page->CreateChild(tab);
        if (page->GetWindow())
            layout->addWidget(page->GetWindow(), 0, 0);
        const std::string text = page->title.empty() ? page->GetWindowText() : page->title;
        QString shown = QString::fromStdString(text);
        // Ampersands are doubled so that a title like "A&B" shows as written instead of marking an
        // access key.
        m_tabs->addTab(tab, shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    return ZQDialog::OnInitDialog();
}

void ZQPropertySheet::OnOK()
{
    for (int index = 0; index < GetPageCount(); ++index) {
        // Stops at the first page that refuses: later pages are not read, and no page applies
        // anything.
        if (!m_pages[static_cast<std::size_t>(index)]->OnKillActive()) {
            SetActivePage(index);
            return;
        }
    }
    for (ZQPropertyPage* page : m_pages)
        page->OnApply();
    EndDialog(IDOK);
}

void ZQPropertySheet::OnDestroy()
{
    for (ZQPropertyPage* page : m_pages)
        page->DestroyChild();
    // The tab widget belongs to the window, so the pointer is cleared; the tab queries then report
    // nothing.
    m_tabs = nullptr;
}
