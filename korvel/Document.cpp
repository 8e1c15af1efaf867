/*
 * Implements the document as a node tree under a document node, plus the kept file path. Every
 * path operation goes through Walk, which either only follows the steps or also creates missing
 * ones. The string overloads parse the text first and answer false or none when parsing fails.
 * Reading and writing are left to the detail XML file helpers, and the path is remembered before
 * either of them runs.
 */
#include "korvel/Document.h"

#include "korvel/Component.h"
#include "korvel/detail/Errors.h"
#include "korvel/detail/Node.h"
#include "korvel/detail/XmlFile.h"

namespace korvel {

std::string GetKeptCopy(const std::string& path)
{
    return detail::KeptCopyOf(path);
}

std::unique_ptr<Document> Document::Create()
{
    if (!CanCreateDocument()) {
        detail::SetError("XML 設定コンポーネントを作成できません");
        return nullptr;
    }
    return std::unique_ptr<Document>(new Document);
}

Element Document::CreateElement(const std::string& name)
{
    // MakeNode answers null for a name it refuses; the error text is set, and an empty Element is
    // still returned.
    std::shared_ptr<detail::Node> node = detail::MakeNode(name);
    if (!node)
        detail::SetError("要素名にできない文字があります: " + name);
    return Element(std::move(node));
}

Document::Document() : m_root(std::make_shared<detail::Node>()) {}

Document::~Document() = default;

LoadResult Document::Load(const std::string& path)
{
    // The path is stored before reading, so a missing or unreadable file still becomes the target
    // of a later Save().
    if (!path.empty())
        m_filePath = path;
    return detail::ReadXmlFile(m_filePath, *m_root);
}

bool Document::Save(const std::string& path)
{
    if (!path.empty())
        m_filePath = path;
    // Neither the argument nor an earlier Load or Save supplied a path; SetError's answer is
    // returned as the result.
    if (m_filePath.empty())
        return detail::SetError("保存先のファイル名がありません");
    return detail::WriteXmlFile(*m_root, m_filePath);
}

void Document::Clear()
{
    // Only the document node's children are removed; m_root itself stays, so the document keeps
    // working after Clear.
    m_root->children.clear();
}

Element Document::GetRootElement() const
{
    // Only the first child is taken as the root; Walk keeps a second one from being made.
    return Element(m_root->children.empty() ? nullptr : m_root->children.front());
}

std::shared_ptr<detail::Node> Document::Walk(const Path& path, bool make) const
{
    if (path.IsEmpty()) {
        detail::SetError("空のパスです");
        return nullptr;
    }
    // Starts at the document node, so the first step selects among the root elements.
    std::shared_ptr<detail::Node> at = m_root;
    for (const Step& step : path.GetSteps()) {
        std::shared_ptr<detail::Node> next = at->Select(step);
        // A document has one root element: a path naming another cannot
        // be made.
        const bool secondRoot = at == m_root && !m_root->children.empty();
        if (!next && make && !secondRoot)
            next = at->SelectOrMake(step);
        if (!next) {
            if (make)
                detail::SetError("要素を作れません: " + path.ToString());
            // Without make, a failed step answers plain none and sets no error text.
            return nullptr;
        }
        at = std::move(next);
    }
    return at;
}

bool Document::NodeExists(const Path& path) const
{
    return Walk(path, false) != nullptr;
}

bool Document::NodeExists(std::string_view text) const
{
    Path path;
    return detail::ParsePath(text, path) && NodeExists(path);
}

Element Document::SelectNode(const Path& path) const
{
    return Element(Walk(path, false));
}

Element Document::SelectNode(std::string_view text) const
{
    Path path;
    return detail::ParsePath(text, path) ? SelectNode(path) : Element();
}

Element Document::MakeNode(const Path& path)
{
    return Element(Walk(path, true));
}

Element Document::MakeNode(std::string_view text)
{
    Path path;
    return detail::ParsePath(text, path) ? MakeNode(path) : Element();
}

bool Document::DeleteNode(const Path& path)
{
    if (path.IsEmpty())
        return detail::SetError("空のパスです");
    if (std::shared_ptr<detail::Node> node = Walk(path, false))
        node->Detach();
    return true;
}

bool Document::DeleteNode(std::string_view text)
{
    Path path;
    return detail::ParsePath(text, path) && DeleteNode(path);
}

}  // namespace korvel
