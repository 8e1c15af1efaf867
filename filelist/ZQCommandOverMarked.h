#pragma once
// Registered applications, the per-extension viewer and editor programs
// and the user's own command lines run over the files of a pane through
// one runner. Its argument template inserts the marked files, the cursor
// file, the folder or the drive of either pane ("$" with modifiers and a
// kind letter) and chooses how the command runs: at once, once per marked
// file ("$M"), after the command prompt ("$O"), held by the viewer's wait
// dialog ("$S"), or, with a redirection (">" or "<" outside quotes) or
// "$B", collected into an sh script that the user's terminal runs. In a
// script every inserted name is a host path quoted for sh, and the rest of
// the template is the user's own shell text. User-interface thread.

#include <string>

class ZQFileList;

/// What a template asks for besides its text.
struct ZQTemplateFlags {
    bool prompt = false;
    bool easyView = false;
    bool batch = false;
    bool repeat = false;
};

/// Expands templates over one pane's list (`thisList`) and the other's.
class ZQCommandTemplate {
public:
    /// `otherList` may be null (then "a" macros insert nothing).
    ZQCommandTemplate(const ZQFileList& thisList, const ZQFileList* otherList);

    /// Whether `commandTemplate` runs as a script: "$B", or ">" or "<"
    /// outside double quotes and macros.
    static bool WantsScript(const std::string& commandTemplate);

    /// The arguments for the run at the target index `target` of this list.
    /// `forScript`: names as host paths quoted for sh. `flags` gathers what
    /// the macros ask for. False when a name cannot go into a script (a
    /// line break in it); `arguments` is then incomplete.
    bool Expand(const std::string& commandTemplate, int target, bool forScript, ZQTemplateFlags& flags,
                std::string& arguments) const;

private:
    struct Modifiers {
        bool fullPath = false;
        bool otherPane = false;
        bool longName = true;
        bool extension = true;
    };

    bool AppendMacro(char kind, const Modifiers& modifiers, int target, bool forScript, ZQTemplateFlags& flags,
                     std::string& out) const;
    bool AppendItem(const ZQFileList& list, int index, const Modifiers& modifiers, bool forScript,
                    std::string& out) const;
    bool AppendTargets(const ZQFileList& list, const Modifiers& modifiers, bool forScript, std::string& out) const;

    const ZQFileList& m_this;
    const ZQFileList* m_other;
};

/// The item as one word of a command line: its name, or with `fullPath`
/// the list's real folder joined with it; with `extension` false without
/// its extension; quoted when it needs quoting. There are no short names
/// here, so `longName` changes nothing.
std::string ItemArgument(const ZQFileList& list, int index, bool fullPath, bool longName, bool extension);

/// Every "$" doubled, so that a literal text survives the expansion:
/// "C:\$x" ⇒ "C:\$$x".
std::string EscapeDollar(const std::string& text);

/// Runs `program` with `commandTemplate` over pane `pane` (-1: the active
/// pane) in `directory` (empty: the pane's real folder). Whether the last
/// launch succeeded; a cancelled prompt, a script that cannot be written
/// and a name that cannot go into one answer false (the latter two after
/// telling the user).
bool RunCommandOverMarked(const std::string& program, const std::string& commandTemplate,
                          const std::string& directory, int pane);
