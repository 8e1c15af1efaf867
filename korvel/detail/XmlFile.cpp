#include "korvel/detail/XmlFile.h"

#include "korvel/Component.h"
#include "korvel/detail/Errors.h"
#include "korvel/detail/Node.h"
#include "platform/KeptCopy.h"
#include "platform/LastError.h"
#include "platform/SettingsFile.h"
#include "platform/UnicodeApi.h"

#include <pugixml.hpp>

#include <array>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace korvel::detail {

namespace {

// Deeper nesting than any settings file has; it also keeps the recursive
// destruction of a hostile tree off the end of the stack.
constexpr int kMaxDepth = 256;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Files that could not be read, by path: what each held is kept in a copy
// of its own before the first save over it, whichever document saves. A
// copy is made as soon as the bytes are read, so that the user can be told
// its name; `kept` stays empty while none could be made (the file could
// not be read at all, or the copy failed), and a save tries again first.
struct Unreadable {
    std::string bytes;
    std::string kept;
};
std::mutex g_unreadableLock;
std::map<std::string, Unreadable> g_unreadable;

void KeepUnreadable(const std::string& path, const std::string* bytes)
{
    const std::lock_guard lock(g_unreadableLock);
    Unreadable& entry = g_unreadable[path];
    // The same damage read again (both panes read one file) is kept once.
    if (bytes && !entry.kept.empty() && entry.bytes == *bytes)
        return;
    entry = Unreadable{};
    if (!bytes)
        return;
    entry.bytes = *bytes;
    // On failure the file stays unkept and the save will not go over it.
    plat::KeepCopy(path, *bytes, &entry.kept);
}

void ForgetUnreadable(const std::string& path)
{
    const std::lock_guard lock(g_unreadableLock);
    g_unreadable.erase(path);
}

/// Keeps what the file at `path` holds now in `entry`; true also when the
/// file has gone, as nothing is left to keep.
bool KeepNow(const std::string& path, Unreadable& entry)
{
    std::string bytes;
    if (plat::ReadSettingsFile(path, &bytes))
        return plat::KeepCopy(path, bytes, &entry.kept) != plat::FALSE;
    const plat::DWORD error = plat::GetLastError();
    return error == plat::ERROR_FILE_NOT_FOUND || error == plat::ERROR_PATH_NOT_FOUND;
}

/// Makes sure what an unreadable file held is kept before it is saved
/// over; false, with the last error set, when it could not be.
bool KeepBeforeSave(const std::string& path)
{
    const std::lock_guard lock(g_unreadableLock);
    const auto found = g_unreadable.find(path);
    if (found == g_unreadable.end())
        return true;
    if (found->second.kept.empty() && !KeepNow(path, found->second)) {
        // What is no file holds nothing to keep; it is not saved over either.
        const plat::DWORD error = plat::GetLastError();
        if (error == plat::ERROR_BAD_FILE_TYPE)
            return SetError(path + " に保存できません: " + plat::SettingsFileErrorText(error));
        return SetError(path + " の元の内容を別の名前で残せないので保存しません: " + plat::SettingsFileErrorText(error));
    }
    // Saved whole from here on: a later damage is a new one.
    g_unreadable.erase(found);
    return true;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The encoding an XML declaration at the front names, lower-cased; "" when none.
std::string DeclaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos)
        return {};
    std::string name(declaration.substr(open + 1, close - open - 1));
    for (char& c : name)
        c = LowerAscii(c);
    return name;
}

bool DeclaresShiftJis(std::string_view bytes)
{
    static constexpr std::array<std::string_view, 8> kNames = {
        "shift_jis", "shift-jis", "sjis", "x-sjis", "cp932", "windows-31j", "ms_kanji", "csshiftjis"};
    const std::string declared = DeclaredEncoding(bytes);
    for (std::string_view name : kNames)
        if (declared == name)
            return true;
    return false;
}

/// Copies the tree below `xml` into `document`; false when it nests too deep.
bool CopyFromXml(const pugi::xml_node& xml, Node& document)
{
    struct Pending {
        pugi::xml_node from;
        Node* to;
        int depth;
    };
    std::vector<Pending> pending{{xml, &document, 0}};
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = at.from.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (at.depth >= kMaxDepth)
                return SetError("要素の入れ子が深すぎます");
            auto node = std::make_shared<Node>();
            node->name = child.name();
            for (pugi::xml_attribute attribute : child.attributes())
                node->attributes.emplace_back(attribute.name(), attribute.value());
            node->parent = at.to->weak_from_this();
            at.to->children.push_back(node);
            pending.push_back({child, node.get(), at.depth + 1});
        }
    }
    return true;
}

}  // namespace

bool ParseXml(std::string_view bytes, Node& document)
{
    document.children.clear();
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    std::string decoded;
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        encoding = pugi::encoding_auto;
    } else if (DeclaresShiftJis(bytes) || !plat::IsValidUtf8(bytes)) {
        const LegacyDecoder decoder = GetLegacyDecoder();
        if (!decoder)
            return SetError("UTF-8 ではないファイルを読む変換がありません");
        decoded = decoder(bytes);
        bytes = decoded;
    }
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, encoding);
    if (!result)
        return SetError(std::string("XML として読めません: ") + result.description() + " (" +
                        std::to_string(result.offset) + " バイト目)");
    if (!CopyFromXml(xml, document)) {
        document.children.clear();
        return false;
    }
    return true;
}

LoadResult ReadXmlFile(const std::string& path, Node& document)
{
    document.children.clear();
    std::string bytes;
    if (!plat::ReadSettingsFile(path, &bytes)) {
        const plat::DWORD error = plat::GetLastError();
        SetError(path + " を読めません: " + plat::SettingsFileErrorText(error));
        if (error == plat::ERROR_FILE_NOT_FOUND || error == plat::ERROR_PATH_NOT_FOUND)
            return LoadResult::Missing;
        KeepUnreadable(path, nullptr);
        return LoadResult::Unreadable;
    }
    if (!ParseXml(bytes, document)) {
        const std::string reason = path + ": " + GetLastErrorText();
        KeepUnreadable(path, &bytes);
        SetError(reason);
        return LoadResult::Unreadable;
    }
    ForgetUnreadable(path);
    return LoadResult::Loaded;
}

std::string KeptCopyOf(const std::string& path)
{
    const std::lock_guard lock(g_unreadableLock);
    const auto found = g_unreadable.find(path);
    return found == g_unreadable.end() ? std::string() : found->second.kept;
}

std::string FormatXml(const Node& document)
{
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    std::vector<std::pair<const Node*, pugi::xml_node>> pending{{&document, xml}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        for (const std::shared_ptr<Node>& child : from->children) {
            pugi::xml_node element = to.append_child(child->name.c_str());
            for (const auto& [name, value] : child->attributes)
                element.append_attribute(name.c_str()) = value.c_str();
            pending.emplace_back(child.get(), element);
        }
    }
    std::ostringstream text;
    xml.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

bool WriteXmlFile(const Node& document, const std::string& path)
{
    if (!KeepBeforeSave(path))
        return false;
    if (!plat::WriteSettingsFile(path, FormatXml(document)))
        return SetError(path + " に保存できません: " + plat::SettingsFileErrorText(plat::GetLastError()));
    return true;
}

}  // namespace korvel::detail
