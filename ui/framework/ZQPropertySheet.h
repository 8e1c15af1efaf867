#pragma once
// A dialog of tabbed pages with OK and Cancel, shaped like the framework's
// property sheet: the opener makes the pages, fills their public fields,
// adds them in order and runs the sheet modally. Each page is a dialog
// template of its own, built into its tab when the sheet opens. OK reads
// and checks every page (a page that refuses a value is shown and the
// sheet stays open), then lets each page apply itself, in page order;
// Cancel applies nothing. The sheet does not own its pages.
// User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>
#include <vector>

class QTabWidget;
class ZQPropertySheet;

class ZQPropertyPage : public ZQDialog {
public:
    explicit ZQPropertyPage(const ZQDialogTemplate& dialogTemplate) : ZQDialog(dialogTemplate) {}

    /// The tab's text; the template's caption when empty.
    std::string title;

    /// Reads and checks the controls; false keeps the sheet open on this page.
    virtual bool OnKillActive() { return UpdateData(true); }
    /// OK was pressed and every page was read: the page hands its values on.
    virtual void OnApply() {}

    void SetSheet(ZQPropertySheet* sheet) { m_sheet = sheet; }
    ZQPropertySheet* GetSheet() const { return m_sheet; }

protected:
    /// Enter and Escape inside a page mean the sheet's OK and Cancel.
    bool OnCommand(int id, int code) override;

private:
    ZQPropertySheet* m_sheet = nullptr;
};

class ZQPropertySheet : public ZQDialog {
public:
    /// `id` names the window ("dialog<id>"), `caption` is its title.
    ZQPropertySheet(int id, const std::string& caption);

    /// Adds `page` after the others; the caller keeps it.
    void AddPage(ZQPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    ZQPropertyPage* GetPage(int index) const;
    /// While the sheet runs: the tab shown, and showing another.
    int GetActiveIndex() const;
    bool SetActivePage(int index);
    /// The tab's text of a page as shown.
    std::string GetPageTitle(int index) const;

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    std::vector<ZQPropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
};
