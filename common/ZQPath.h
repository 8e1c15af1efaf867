#pragma once
// A file-system path in program grammar: local paths with a drive letter
// (C:\dir\name), network paths (\\server\share\dir), bare servers
// (\\server), relative names and paths wrapped in double quotes. Joins and
// splits paths, finds roots, drives, servers and shares, compares
// directories as text, tests existence and kind on disk, quotes paths for
// command lines and gives the system's special folders.
//
// The text is UTF-8 and is kept exactly as given: nothing is normalised on
// assignment. A 0x5C byte is always a backslash in UTF-8, so every scan
// for a separator is a plain byte scan. "Ignoring case" folds ASCII only.
//
// Text comparisons ("same directory", "inside") are text only; callers
// that delete, overwrite or skip because two paths are the same also ask
// plat::IsSameEntry.
//
// A value type: copy it freely. One object must not be used from two
// threads at once.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZQPath {
public:
    ZQPath() = default;
    ZQPath(const char* text);
    ZQPath(const std::string& text);
    ZQPath(std::string&& text);
    /// The root of drive 0 (A:\) to 25 (Z:\); any other number gives "".
    explicit ZQPath(int drive);
    /// dir, then Append(name).
    ZQPath(const std::string& dir, const std::string& name);

    /// Copying takes the text and the tag, never the last-error word.
    ZQPath(const ZQPath& other);
    ZQPath(ZQPath&& other) noexcept;
    ZQPath& operator=(const ZQPath& other);
    ZQPath& operator=(ZQPath&& other) noexcept;
    /// Assigning text sets the tag to 0.
    ZQPath& operator=(const char* text);
    ZQPath& operator=(const std::string& text);

    /// The root of drive 0 to 25, or "" for any other number; tag 0.
    void SetDrive(int drive);

    const std::string& GetText() const { return m_text; }
    operator const std::string&() const { return m_text; }

    /// A word the owner may attach; copied with the path, read by nothing here.
    std::int32_t GetTag() const { return m_tag; }
    void SetTag(std::int32_t tag) { m_tag = tag; }
    /// The Windows error code of the last IsDirectory, IsFile, Exists or
    /// GetLongPath; 0 before any of them.
    plat::DWORD GetLastError() const { return m_lastError; }

    /// Raw concatenation, no separator added.
    ZQPath& operator+=(const std::string& text);
    /// Case-sensitive byte order, for sorted containers.
    bool operator<(const ZQPath& other) const { return m_text < other.m_text; }

    // Joining.

    /// "" + "a" => "a"; "C:\" + "a" => "C:\a"; "C:\d" + "a" => "C:\d\a";
    /// "C:\d" + "\a" => "C:\d\\a" (a name's own backslash is kept).
    static std::string Join(const std::string& dir, const std::string& name);
    /// text = Join(text, name); Append("") makes a non-empty path end with "\".
    std::string Append(const std::string& name);
    /// "a." + "txt" => "a.txt"; "a" + ".txt" => "a.txt"; "" leaves it.
    std::string AddExtension(const std::string& extension);

    // Parts of a path; none changes it.

    /// "c:\dir\f" => "C:\"; "\\srv\share\d" => "\\srv\share"; "\\srv" => "\\srv";
    /// "C:" => "C:"; "dir\f" => "".
    std::string GetRoot() const;
    /// 0 for A; -1 for "" or a network path.
    int GetDriveIndex() const;
    /// Upper-case letter; ' ' for "" or a network path.
    char GetDriveLetter() const;
    /// "\\srv\share\d" => "srv"; "" unless network.
    std::string GetServerName() const;
    /// "\\srv\share\d" => "share"; "" without a share.
    std::string GetShareName() const;
    /// "C:\d\f.txt" => "f.txt"; "C:\" => ""; "\"C:\a b\c d\"" => "c d"; "C:\d\" => "".
    std::string GetFileName() const;
    /// "C:\d\f.tar.gz" => "f.tar".
    std::string GetTitle() const;
    /// "C:\d\f.tar.gz" => "gz"; "C:\d.x\f" => "".
    std::string GetExtension() const;
    /// HasExtension("BAT") for "a.bat"; the text has no dot.
    bool HasExtension(const std::string& extension) const;
    /// A copy with RemoveFileName applied.
    ZQPath GetParent() const;
    /// Tokenizer: at 0 of an absolute path the root ("C:\" / "\\srv\share"),
    /// then each name up to the next "\". "" at the end or for an empty
    /// component (a leading or doubled "\"), which ends a walk.
    std::string GetNextComponent(std::size_t& position) const;
    /// "C:\a\b\c" => "C:\...c"; "C:\a" => "C:\a"; a root stays.
    std::string GetAbbreviated() const;

    // Edits in place.

    /// "C:\d\f" => "C:\d"; "C:\d" => "C:\"; roots and "C:\d\" stay. Returns the text.
    std::string RemoveFileName();
    /// "C:\d\f.txt" => "C:\d\f".
    void RemoveExtension();
    /// Removes dir (given a trailing "\") from the front, case-sensitive.
    std::string RemovePrefix(const std::string& dir);
    /// text = GetRoot().
    void MakeRoot();
    void Replace(char oldChar, char newChar);
    /// "C:\d\" => "C:\d"; roots and "\" stay.
    void RemoveTrailingBackslash();
    /// Drops a leading, then a trailing double quote; true when one went.
    bool Unquote();
    /// Trims white space; wraps in double quotes when NeedsQuotes. True when
    /// the result is quoted (also when it already was).
    bool QuoteIfNeeded();
    /// For "C:" or "C:name" only: text = dir, with "name" appended. True when applied.
    bool ResolveDriveRelative(const std::string& dir);
    /// Applies a relative path: "..\c", "\x" (from the root), "..." (two
    /// up). An absolute argument or a component like ".x" gives false.
    bool Navigate(const std::string& relative);
    /// Applies the "." and ".." names of an absolute path to the path, as
    /// Navigate applies them: "." stays, ".." goes to the parent and stays
    /// at the root. Other names ("...", ".profile") are names. The names
    /// are joined by one backslash each; relative and drive-relative paths
    /// stay as they are.
    /// Linear in the length of the text, however many names climb.
    /// "C:\a\..\b\.\c" => "C:\b\c"; "C:\..\x" => "C:\x";
    /// "\\srv\share\..\d\" => "\\srv\share\d".
    void ResolveDotNames();
    /// The case the file system stores, component by component, up to the
    /// last one that exists, once the dot names are resolved. Network
    /// paths stay. Returns the new path.
    ZQPath MakeRealCase();
    ZQPath MakeShortPath();
    ZQPath MakeLongPath();
    /// Removes names until the path is an existing directory or a root.
    /// True when at least one level went; a bare server gives false.
    bool ClimbToExistingDir();

    // Classification and comparison, no disk access.

    bool IsEmpty() const { return m_text.empty(); }
    /// Starts with "\\".
    bool IsUNC() const;
    /// "\\srv" or "\\srv\".
    bool IsServer() const;
    /// "C:\..." or a network path, longer than 2 characters.
    bool IsAbsolute() const;
    /// "C:" or "C:name".
    bool IsDriveRelative() const;
    /// "C:\", "c:", "\\srv\share", "\\srv\share\", "\\srv".
    bool IsRoot() const;
    bool HasTrailingBackslash() const;
    /// Holds one of " &()[]{}^=;!'+,`~".
    static bool NeedsQuotes(const std::string& text);
    bool EndsWith(const std::string& text, bool ignoreCase) const;
    /// Equal as directories, ASCII case ignored: "C:\a" and "c:\A\".
    bool IsSameDir(const ZQPath& other) const;
    bool IsSameDirText(const std::string& text) const;
    bool IsOtherDir(const std::string& text) const;
    /// `path` is this directory or lies inside it: "C:\a" contains
    /// "C:\a\b" but not "C:\ab". False when either side is empty.
    bool Contains(const std::string& path) const;
    /// This path is `dir` or lies inside it; every path lies inside "".
    bool IsInside(const std::string& dir) const;

    // Tests on disk. These set GetLastError() and the thread's last error.

    /// An existing directory whose name matches the file name (ASCII case
    /// ignored). Only entries of the wrong kind: ERROR_FILE_EXISTS.
    bool IsDirectory() const;
    /// The same for entries that are not directories; only directories
    /// found: ERROR_DIRECTORY.
    bool IsFile() const;
    /// Any kind of entry; a root exists when its drive does; a network
    /// path when the share answers.
    bool Exists() const;
    /// Extension SCR or PIF, or a file the system can run.
    bool IsExecutable() const;
    /// The file-system name of the root's volume; "" on failure.
    std::string GetFileSystemName() const;
    bool IsNTFS() const;
    /// No 8.3 names exist: the path itself when it exists, else "".
    ZQPath GetShortPath() const;
    /// Each component in the case the file system stores it; the path
    /// unchanged when a component is missing.
    ZQPath GetLongPath() const;

    // Special folders: "" when the system cannot give one.

    static ZQPath SetSpecialFolder(int csidl);
    static ZQPath SetDesktopDir();
    static ZQPath SetStartupDir();
    static ZQPath SetStartMenuDir();
    static ZQPath SetProgramsDir();
    static ZQPath SetRecentDir();
    static ZQPath SetFontsDir();
    static ZQPath SetCommonDesktopDir();
    static ZQPath SetCommonStartMenuDir();
    static ZQPath SetCommonProgramsDir();
    static ZQPath SetCommonStartupDir();
    static ZQPath SetFavoritesDir();
    static ZQPath SetSendToDir();
    /// The user's documents folder.
    static ZQPath SetPersonalDir();
    static ZQPath SetCookiesDir();
    static ZQPath SetHistoryDir();
    /// The private temporary folder, without a trailing "\".
    static ZQPath SetTempDir();
    static ZQPath SetWindowsDir();
    static ZQPath SetSystemDir();

private:
    bool FindOfKind(bool directory) const;
    bool NetworkExists() const;

    std::string m_text;
    std::int32_t m_tag = 0;
    mutable plat::DWORD m_lastError = 0;
};

ZQPath operator+(const ZQPath& a, const ZQPath& b);
ZQPath operator+(const ZQPath& a, const std::string& b);
ZQPath operator+(const std::string& a, const ZQPath& b);
ZQPath operator+(const ZQPath& a, const char* b);
ZQPath operator+(const char* a, const ZQPath& b);
