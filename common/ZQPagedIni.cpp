/*
 * Keeps one XML settings document in a korvel document. Load creates the document, reads the file
 * and records its change stamp. ReloadIfChanged compares that stamp with the file's current one
 * and swaps in a freshly read document. Pages are addressed through the subclass's GetRootPath and
 * GetPagePath, with page 0 meaning the root's active page. The item helpers work on page 1 only.
 */
#include "common/ZQPagedIni.h"

#include "platform/FileApi.h"

#include <charconv>

ZQPagedIni::~ZQPagedIni() = default;

bool ZQPagedIni::Load()
{
    // A failed Create leaves m_document null, after which every other member answers false, 0 or
    // "".
    m_document = korvel::Document::Create();
    if (!m_document)
        return false;
    // Taken first: a change while reading is then seen by the next reload.
    m_stamp = GetChangeStamp();
    const korvel::LoadResult result = m_document->Load(GetFileName());
    // Page 1 is made even for a missing or unreadable file, so item reads always have a page to
    // look in.
    EnsurePages(1, 1);
    // Any result but Unreadable counts as success, a missing file included.
    return result != korvel::LoadResult::Unreadable;
}

bool ZQPagedIni::ReloadIfChanged()
{
    if (!m_document)
        return false;
    const std::string stamp = GetChangeStamp();
    if (stamp == m_stamp)
        return true;
    // The new stamp is kept even when the read below fails, so that file state is not tried again
    // until it changes once more.
    m_stamp = stamp;
    // Read into a new document, so that a file caught half-written, or
    // gone, leaves what the program holds.
    std::unique_ptr<korvel::Document> fresh = korvel::Document::Create();
    // Only a full Loaded result replaces the document.
    if (!fresh || fresh->Load(GetFileName()) != korvel::LoadResult::Loaded)
        return false;
    m_document = std::move(fresh);
    EnsurePages(1, 1);
    return true;
}

bool ZQPagedIni::Save()
{
    return m_document && m_document->Save();
}

bool ZQPagedIni::EnsurePages(int first, int last)
{
    if (!m_document)
        return false;
    // Nothing is made when first is above last.
    for (int page = first; page <= last; ++page) {
        const korvel::Path path = GetPagePath(page);
        if (!m_document->NodeExists(path))
            m_document->MakeNode(path);
    }
    return true;
}

std::string ZQPagedIni::GetChangeStamp() const
{
    // The whole time and the size: a change within the same second as the
    // last load is a change too.
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    if (!plat::GetFileAttributesEx(GetFileName(), &data))
        return {};
    const plat::FILETIME& time = data.ftLastWriteTime;
    // Each value is joined from its two 32-bit halves into "ticks/size". A file that cannot be
    // examined gives "" each time, so a file missing at load and still missing counts as
    // unchanged.
    const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return std::to_string(ticks) + "/" + std::to_string(size);
}

int ZQPagedIni::AddPage()
{
    if (!m_document)
        return 0;
    // Takes the first number with no page: with pages 1, 2 and 4 the new page is 3.
    int page = 1;
    while (GetPageNode(page))
        ++page;
    return m_document->MakeNode(GetPagePath(page)) ? page : 0;
}

bool ZQPagedIni::DeletePage(int page)
{
    if (!m_document)
        return false;
    return m_document->DeleteNode(GetPagePath(page == 0 ? GetActivePage() : page));
}

bool ZQPagedIni::RenumberPages()
{
    if (!m_document)
        return false;
    const korvel::Element root = m_document->SelectNode(GetRootPath());
    int number = 0;
    // Only "page" children count, in document order: pages numbered 1, 3, 4 become 1, 2, 3.
    for (korvel::Element child = root.FirstChild(); child; child = child.NextSibling()) {
        if (child.GetName() == "page")
            child.SetAttribute("no", std::to_string(++number));
    }
    return true;
}

int ZQPagedIni::GetActivePage() const
{
    const korvel::Element root = m_document ? m_document->SelectNode(GetRootPath()) : korvel::Element();
    const std::string active = root.GetAttribute("active");
    return active.empty() ? 1 : DecimalValue(active);
}

bool ZQPagedIni::SetActivePage(int page)
{
    // The page is looked up first, so "active" is only ever set to a page that existed at this
    // call.
    if (!m_document || !GetPageNode(page))
        return false;
    korvel::Element root = m_document->SelectNode(GetRootPath());
    return root.SetAttribute("active", std::to_string(page));
}

std::string ZQPagedIni::GetPageTitle(int page) const
{
    return GetPageNode(page == 0 ? GetActivePage() : page).GetAttribute("title");
}

bool ZQPagedIni::SetPageTitle(int page, const std::string& title)
{
    if (!m_document)
        return false;
    korvel::Element node = GetPageNode(page == 0 ? GetActivePage() : page);
    // A missing page is skipped, yet the call still reports true.
    if (node)
        node.SetAttribute("title", title);
    return true;
}

korvel::Element ZQPagedIni::GetPageNode(int page) const
{
    return m_document ? m_document->SelectNode(GetPagePath(page)) : korvel::Element();
}

std::string ZQPagedIni::GetAttribute(const korvel::Element& element, const std::string& name)
{
    return element.GetAttribute(name);
}

bool ZQPagedIni::SetAttribute(korvel::Element& element, const std::string& name, const std::string& value)
{
    return element.SetAttribute(name, value);
}

int ZQPagedIni::GetMaxItems(const korvel::Element& element)
{
    const int max = DecimalValue(element.GetAttribute("max"));
    // "0", "-5" or a missing "max" all give kDefaultMaxItems.
    return max > 0 ? max : kDefaultMaxItems;
}

int ZQPagedIni::CountChildren(const korvel::Element& element)
{
    return element.GetChildCount();
}

int ZQPagedIni::DecimalValue(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    // from_chars leaves value at 0 when no digit starts the text, and also on overflow. It stops
    // at the first non-digit; a leading "+" or blank gives 0.
    std::from_chars(begin, begin + text.size(), value);
    return value;
}

int ZQPagedIni::GetItemCount() const
{
    return CountChildren(GetPageNode(1));
}

bool ZQPagedIni::ClearItems()
{
    korvel::Element page = GetPageNode(1);
    if (!page)
        return false;
    // The count is taken once and the first child is removed each time, so no child handle is used
    // after its removal.
    for (int count = CountChildren(page); count > 0; --count)
        page.RemoveChild(page.FirstChild());
    return true;
}

korvel::Element ZQPagedIni::GetItem(int index) const
{
    return GetPageNode(1).GetChild(index);
}
