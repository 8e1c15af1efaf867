#pragma once
// One XML settings file of numbered pages, kept in a korvel document: the
// base of the jump directories and the execution history, which name the
// file, the root element and the paths of pages and items.
//
// The format: a root element (named by the subclass) whose "active" is the
// number of the active page (missing or empty: 1); children "page" with
// "no" (from 1) and an optional "title" and "max" (the page's item limit);
// under the pages the items, whose attributes the subclass defines.
//
// Load is the only way to a document; until then, or when documents cannot
// be created, every operation answers false, 0, none or "" and changes
// nothing. Reloading takes a changed file only when it reads whole: a
// missing, half-written or unreadable file leaves the document and pages
// as they are (and korvel keeps an unreadable file aside before the next
// save over it). User-interface thread only.

#include "korvel/Document.h"
#include "korvel/Element.h"
#include "korvel/Path.h"

#include <memory>
#include <string>

class ZQPagedIni {
public:
    /// A page's item limit when its "max" is missing or not above 0.
    static constexpr int kDefaultMaxItems = 120;

    ZQPagedIni() = default;
    virtual ~ZQPagedIni();
    ZQPagedIni(const ZQPagedIni&) = delete;
    ZQPagedIni& operator=(const ZQPagedIni&) = delete;

    /// The key text of item `index`; "" for an index without a key.
    virtual std::string GetItemKey(int index) const = 0;
    /// (Re)creates the document and reads the file into it (a missing file
    /// leaves it empty), makes sure page 1 exists and records the file's
    /// change stamp. False when no document could be created or the file
    /// could not be read (the document then starts empty).
    virtual bool Load();
    /// Reads the file again when its change stamp differs from the one
    /// recorded, and records the new one. True when nothing changed or the
    /// file was read; false when it could not be (the document stays).
    virtual bool ReloadIfChanged();
    /// Writes the document to the file it was loaded from; false when it
    /// could not be written (the old file stays). The recorded stamp stays.
    virtual bool Save();
    /// Makes each missing page from `first` to `last`; true.
    virtual bool EnsurePages(int first, int last);
    /// The file's full path.
    virtual std::string GetFileName() const = 0;
    virtual korvel::Path GetRootPath() const = 0;
    virtual korvel::Path GetPagePath(int page) const = 0;
    virtual korvel::Path GetItemPath(int page, int index) const = 0;

    bool HasDocument() const { return m_document != nullptr; }
    /// The file's last-write time (full resolution) and size as a text;
    /// "" for a file that cannot be examined.
    std::string GetChangeStamp() const;

    /// Makes the page with the smallest free number; that number, 0
    /// without a document.
    int AddPage();
    /// Deletes page `page` (0: the active page); the others keep their
    /// numbers until RenumberPages.
    bool DeletePage(int page);
    /// Numbers the pages 1, 2, 3 ... in document order.
    bool RenumberPages();
    /// The root's "active": 1 when there is no root or it is empty, 0 for
    /// a text that is not a number.
    int GetActivePage() const;
    /// False, and nothing changed, when the page does not exist.
    bool SetActivePage(int page);
    /// Page 0: the active page. A missing page reads "" and takes nothing.
    std::string GetPageTitle(int page) const;
    bool SetPageTitle(int page, const std::string& title);
    korvel::Element GetPageNode(int page) const;

    /// "" for none.
    static std::string GetAttribute(const korvel::Element& element, const std::string& name);
    /// False for none.
    static bool SetAttribute(korvel::Element& element, const std::string& name, const std::string& value);
    /// The element's "max"; kDefaultMaxItems when missing or not above 0.
    static int GetMaxItems(const korvel::Element& element);
    static int CountChildren(const korvel::Element& element);
    /// The decimal number at the front of an attribute's text, as settings
    /// files hold them ("12" ⇒ 12, "-3" ⇒ -3, "3x" ⇒ 3); 0 when there is none.
    static int DecimalValue(const std::string& text);

    /// The number of items of page 1, where the items are kept.
    int GetItemCount() const;
    /// Removes every item of page 1; false when there is no page 1.
    bool ClearItems();
    /// Item `index` (from 0) of page 1; none out of range.
    korvel::Element GetItem(int index) const;

protected:
    korvel::Document* GetDocument() const { return m_document.get(); }

private:
    std::unique_ptr<korvel::Document> m_document;
    std::string m_stamp;
};
