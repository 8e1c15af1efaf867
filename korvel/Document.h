#pragma once
// One XML document in memory: loaded from a file, changed through paths
// and element handles, saved back.
//
// Files: read as UTF-8 (a byte-order mark is skipped; UTF-16 with a mark
// is converted); a file that declares Shift_JIS, or is not valid UTF-8,
// goes through the component's legacy decoder (Component.h). Read and
// saved as plat's settings files are (SettingsFile.h): anything but a
// regular file is neither read nor written over, a link stays a link, a
// read-only file is not saved over. Saved as UTF-8 with tab indentation,
// atomically: a failed save keeps the old file. What a file that could
// not be read held is kept in a copy of its own (plat::KeepCopy:
// "<file>.bak", else the first free numbered name) as soon as it is read,
// so the user can be told where; when that copy cannot be made, the first
// save over the file, by this or any other document of the process, tries
// again and fails when it cannot either.
//
// Paths in text form are read as Path::Parse reads them; one it refuses
// makes the operation answer false or none and leaves the reason in
// GetLastErrorText. Not thread-safe: one document belongs to one thread
// at a time. File paths are in program grammar.

#include "korvel/Element.h"
#include "korvel/Path.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvel {

namespace detail {
struct Node;
}

enum class LoadResult {
    Loaded,
    /// No such file: the document is empty.
    Missing,
    /// The file exists but could not be read or is not XML: the document
    /// is empty, and what the file held is kept (GetKeptCopy) before
    /// anything is saved over it.
    Unreadable,
};

/// Where what the file `path` held was kept when a Load found it
/// unreadable (program grammar); empty when it was read whole since, when
/// it has been saved over since, or when no copy could be made yet.
std::string GetKeptCopy(const std::string& path);

class Document {
public:
    /// A new, empty document; null when documents cannot be created
    /// (CanCreateDocument).
    static std::unique_ptr<Document> Create();
    /// A free element named `name`, to be put into a document with
    /// InsertBefore; none for an invalid name.
    static Element CreateElement(const std::string& name);

    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// Replaces the contents with the file `path` ("": the file named at
    /// the last load or save). The path is kept for a later save, also
    /// when the file is missing or unreadable.
    LoadResult Load(const std::string& path = {});
    /// Writes the document to `path` ("": the kept path), creating the
    /// file; the path is kept. False when nothing could be written.
    bool Save(const std::string& path = {});
    /// The path kept for Load("") and Save("").
    const std::string& GetFilePath() const { return m_filePath; }
    /// Removes every element.
    void Clear();

    /// The root element; none in an empty document.
    Element GetRootElement() const;

    bool NodeExists(const Path& path) const;
    bool NodeExists(std::string_view path) const;
    /// The first element the path selects; none when none.
    Element SelectNode(const Path& path) const;
    Element SelectNode(std::string_view path) const;
    /// The element the path selects, made when missing: each missing step
    /// is appended with its attribute tests as attributes (and, for a
    /// position, as many elements as it takes). None when the path cannot
    /// be made: an invalid name, tests that contradict each other, or a
    /// root element other than the one the document has.
    Element MakeNode(const Path& path);
    Element MakeNode(std::string_view path);
    /// Removes the first element the path selects, with everything below
    /// it; true also when nothing matched. False for a path that cannot be
    /// read.
    bool DeleteNode(const Path& path);
    bool DeleteNode(std::string_view path);

private:
    Document();
    std::shared_ptr<detail::Node> Walk(const Path& path, bool make) const;

    /// The document node: its children are the root element(s).
    std::shared_ptr<detail::Node> m_root;
    std::string m_filePath;
};

}  // namespace korvel
