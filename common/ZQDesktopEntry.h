#pragma once
// One application as its desktop entry (a freedesktop.org ".desktop" file)
// describes it: its id, its name in Japanese where the entry gives one,
// the MIME types it opens, and the command that opens files, with the
// entry's field codes expanded into an argument vector. No shell ever sees
// a command: a file name becomes one argument exactly as it is, whatever
// characters it holds.
//
// Thread-safe as a value; reading a file uses plat.

#include "common/ZQPath.h"

#include <string>
#include <string_view>
#include <vector>

class ZQDesktopEntry {
public:
    /// Takes the "Desktop Entry" group of a desktop file's text. False when
    /// the text has none, is not an application, or its command line is
    /// missing or malformed (an open quote, an unknown field code);
    /// IsHidden still tells whether the entry deletes its id.
    bool Parse(std::string_view text);
    /// Reads and parses the file `file`, whose desktop-file id is `id`.
    bool Load(const ZQPath& file, const std::string& id);

    const std::string& GetId() const { return m_id; }
    void SetId(const std::string& id) { m_id = id; }
    /// "Name[ja_JP]", else "Name[ja]", else "Name".
    const std::string& GetName() const { return m_name; }
    const std::string& GetExec() const { return m_exec; }
    const std::string& GetTryExec() const { return m_tryExec; }
    const std::vector<std::string>& GetMimeTypes() const { return m_mimeTypes; }
    bool HandlesMimeType(const std::string& type) const;
    /// "Hidden": the entry is deleted, as if it did not exist.
    bool IsHidden() const { return m_hidden; }
    /// "NoDisplay": not offered unless chosen for a type.
    bool IsNoDisplay() const { return m_noDisplay; }
    /// "Terminal": the program runs in a terminal emulator.
    bool RunsInTerminal() const { return m_terminal; }
    /// The entry's file, in program grammar ("" when parsed from text).
    const ZQPath& GetLocation() const { return m_location; }

    /// The argument vectors that open `hostFiles` (host paths): one when the
    /// command takes a list (%F, %U) or no file at all, else one per file
    /// (%f, %u). %u and %U give "file://" addresses. Empty when the
    /// command line is malformed.
    std::vector<std::vector<std::string>> CommandLines(const std::vector<std::string>& hostFiles) const;

    /// The arguments of a command line by the desktop entry's quoting
    /// rules, field codes still in place; false for an unclosed quote.
    static bool SplitExec(const std::string& exec, std::vector<std::string>& arguments);
    /// A host path as a "file://" address with its bytes percent-encoded:
    /// "/a b" ⇒ "file:///a%20b".
    static std::string FileUri(const std::string& hostPath);

private:
    bool ExpandArgument(const std::string& argument, const std::vector<std::string>& files, bool uris,
                        std::vector<std::string>& out) const;

    std::string m_id;
    std::string m_name;
    std::string m_exec;
    std::string m_tryExec;
    std::string m_icon;
    std::vector<std::string> m_mimeTypes;
    bool m_hidden = false;
    bool m_noDisplay = false;
    bool m_terminal = false;
    ZQPath m_location;
};
