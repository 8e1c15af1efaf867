/*
 * Expands command templates and runs them over a pane's targets. ZQCommandTemplate scans a
 * template character by character, tracking double quotes and macros: a "$" opens a macro whose
 * lowercase letters set modifiers until a kind letter ends it, and AppendMacro then inserts names,
 * a folder or a drive, or sets a flag. OverMarkedRun decides once whether a script is needed,
 * expands the template for the first target and, with $M, for each further listed target, and per
 * pass launches the command, opens the viewer or adds a script line; the script runs at the end.
 * RunCommandOverMarked finds the pane's lists through the folder factory.
 */
#include "filelist/ZQCommandOverMarked.h"

#include "common/ZQCommandArgv.h"
#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "workers/ZQLaunchHelpers.h"
#include "workers/ZQShellScript.h"

#include <string_view>

namespace {

// The ".." entry stands in for the targets when there are none: nothing
// marked and the cursor on "..".
bool OnlyParentEntry(const ZQFileList& list)
{
    const ZQFileItem* cursor = list.ItemAt(list.GetCursor());
    // FirstTarget equal to the count means there is no target at all.
    return list.FirstTarget() == list.GetCount() && list.GetMarkCount() == 0 && cursor && cursor->IsParentDir();
}

// The kind letters, which end a macro; every other character keeps it open.
bool EndsMacro(char c)
{
    // "$" and the double quote are kind letters too, so "$$" reaches AppendMacro's default case
    // and comes out as a single "$".
    return c != '\0' && std::string_view("CATMPDBOS\"$").find(c) != std::string_view::npos;
}

// The last component of a host path: "/a/b c" ⇒ "b c".
std::string HostName(const std::string& host)
{
    const std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// A program in a script: its host path (or name) quoted for sh.
std::string ScriptProgram(const std::string& program)
{
    const std::vector<std::string> words = SplitCommandWords(program);
    // Only the first word of the program is used; an empty program passes an empty string to
    // Quote.
    return ZQShellScript::Quote(words.empty() ? std::string() : HostArgument(words.front()));
}

}  // namespace

ZQCommandTemplate::ZQCommandTemplate(const ZQFileList& thisList, const ZQFileList* otherList)
    : m_this(thisList), m_other(otherList)
{
}

bool ZQCommandTemplate::WantsScript(const std::string& commandTemplate)
{
    // Scans with the same quote and macro states as Expand: "a>b" asks for a script, "\"a>b\""
    // does not, and in "$f>C" the ">" is dropped inside the macro.
    bool quoted = false;
    bool inMacro = false;
    for (const char c : commandTemplate) {
        if (inMacro) {
            // Inside a macro every character but its kind letter is
            // dropped, a redirection character too: only the kind ends it.
            if (c == 'B')
                return true;
            // The 'B' test comes before this, so "$B" asks for a script even though B also ends
            // the macro.
            inMacro = !EndsMacro(c);
        } else if (quoted) {
            // Only a closing double quote ends quoting; there is no escape character.
            quoted = c != '"';
        } else if (c == '$') {
            inMacro = true;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '>' || c == '<') {
            return true;
        }
    }
    return false;
}

bool ZQCommandTemplate::Expand(const std::string& commandTemplate, int target, bool forScript,
                               ZQTemplateFlags& flags, std::string& arguments) const
{
    // Only the text is reset; `flags` only ever gains true values here, so they add up over every
    // call made with the same object.
    arguments.clear();
    bool quoted = false;
    bool inMacro = false;
    Modifiers modifiers;
    for (const char c : commandTemplate) {
        if (!inMacro) {
            if (quoted) {
                quoted = c != '"';
            } else if (c == '$') {
                inMacro = true;
                // Each macro starts from the defaults: bare name, this pane, long name, with
                // extension.
                modifiers = {};
                continue;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '>' || c == '<') {
                flags.batch = true;
            }
            // Quotes and redirections are copied as typed; a redirection only sets the batch flag.
            arguments += c;
            continue;
        }
        // Later modifiers win: "$slC" leaves longName true, and in "$xeC" the extension is
        // dropped.
        switch (c) {
        case 'f':
            modifiers.fullPath = true;
            continue;
        case 'a':
            modifiers.otherPane = true;
            continue;
        case 'l':
            modifiers.longName = true;
            continue;
        case 's':
            modifiers.longName = false;
            continue;
        case 'x':
            modifiers.extension = true;
            continue;
        case 'b':
        case 'e':
            modifiers.extension = false;
            continue;
        default:
            if (!EndsMacro(c))
                continue;  // anything else inside a macro is dropped
            inMacro = false;
            // Fails only when a name cannot go into a script; the partial text is then left as it
            // is.
            if (!AppendMacro(c, modifiers, target, forScript, flags, arguments))
                return false;
            continue;
        }
    }
    // A "$" without a kind letter before the end adds nothing, and the result is still true.
    return true;
}

bool ZQCommandTemplate::AppendMacro(char kind, const Modifiers& modifiers, int target, bool forScript,
                                    ZQTemplateFlags& flags, std::string& out) const
{
    // With "a" and no other list, chosen is null, and C, A, T, P and D insert nothing but still
    // succeed.
    const ZQFileList* chosen = modifiers.otherPane ? m_other : &m_this;
    switch (kind) {
    case 'C':
        return !chosen || AppendItem(*chosen, chosen->GetCursor(), modifiers, forScript, out);
    case 'A':
    case 'T':
        return !chosen || AppendTargets(*chosen, modifiers, forScript, out);
    case 'M':
        // $M ignores "a": it names this pane's item at `target`, or the cursor on ".." when there
        // are no targets; an index that is not listed inserts nothing.
        flags.repeat = true;
        if (OnlyParentEntry(m_this))
            return AppendItem(m_this, m_this.GetCursor(), modifiers, forScript, out);
        return !m_this.IsListedIndex(target) || AppendItem(m_this, target, modifiers, forScript, out);
    case 'P':
        if (chosen) {
            const std::string folder = chosen->GetRealPath().GetText();
            // A script gets the folder as a host path quoted for sh, a command line gets it quoted
            // as a command word.
            out += forScript ? ZQShellScript::Quote(plat::ToHost(folder)) : QuoteCommandWord(folder);
        }
        return true;
    case 'D':
        if (chosen) {
            const ZQPath folder = chosen->GetRealPath();
            // A UNC folder has no drive letter, so a space goes before the colon.
            out += folder.IsUNC() ? ' ' : folder.GetDriveLetter();
            out += ':';
        }
        return true;
    case 'B':
        flags.batch = true;
        return true;
    case 'O':
        flags.prompt = true;
        return true;
    case 'S':
        flags.easyView = true;
        return true;
    // The only kinds left here are "$" and the double quote, each inserted as itself.
    default:
        out += kind;
        return true;
    }
}

bool ZQCommandTemplate::AppendItem(const ZQFileList& list, int index, const Modifiers& modifiers, bool forScript,
                                   std::string& out) const
{
    // An invalid index inserts nothing and counts as success.
    if (!list.IsValidIndex(index))
        return true;
    if (!forScript) {
        out += ItemArgument(list, index, modifiers.fullPath, modifiers.longName, modifiers.extension);
        return true;
    }
    ZQPath name = list.ItemAt(index)->GetName();
    if (!modifiers.extension)
        name.RemoveExtension();
    const std::string host = plat::ToHost(ZQPath::Join(list.GetRealPath().GetText(), name.GetText()));
    // The host path is built even for a bare name and its last component taken, so the script gets
    // the name as the host sees it.
    const std::string word = modifiers.fullPath ? host : HostName(host);
    // A word the script cannot carry, such as a name with a line break, aborts the whole
    // expansion.
    if (!ZQShellScript::CanCarry(word))
        return false;
    out += ZQShellScript::Quote(word);
    return true;
}

bool ZQCommandTemplate::AppendTargets(const ZQFileList& list, const Modifiers& modifiers, bool forScript,
                                      std::string& out) const
{
    if (OnlyParentEntry(list))
        return AppendItem(list, list.GetCursor(), modifiers, forScript, out);
    // Each target is followed by a space, the last one too: targets a and b give "a b ".
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        if (!AppendItem(list, i, modifiers, forScript, out))
            return false;
        out += ' ';
    }
    return true;
}

std::string ItemArgument(const ZQFileList& list, int index, bool fullPath, bool, bool extension)
{
    const ZQFileItem* item = list.ItemAt(index);
    if (!item)
        return {};
    ZQPath name = fullPath ? ZQPath(ZQPath::Join(list.GetRealPath().GetText(), item->GetNameText())) : item->GetName();
    if (!extension)
        name.RemoveExtension();
    return QuoteCommandWord(name.GetText());
}

std::string EscapeDollar(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        // Each "$" is doubled because the expansion turns "$$" back into a single "$".
        escaped += c;
        if (c == '$')
            escaped += '$';
    }
    return escaped;
}

namespace {

// One call of the runner: its lists, its script and what it answers.
class OverMarkedRun {
public:
    OverMarkedRun(ZQFileOperator& list, const ZQFileList* other, std::string directory)
        : m_list(list), m_expander(list, other), m_directory(std::move(directory))
    {
    }

    bool Run(const std::string& program, const std::string& commandTemplate)
    {
        // Decided once for the whole template before any target is expanded, so every pass of a $M
        // template goes into the same script.
        const bool script = ZQCommandTemplate::WantsScript(commandTemplate);
        if (script && !m_script.Create()) {
            // Never run the template without the shell it was written for.
            ZQUi().MessageBox("テンポラリファイルを作成できません", "zq/y", MB_ICONERROR);
            return false;
        }
        ZQTemplateFlags flags;
        // The first pass always runs, even with no target; only $M loops on, stopping at the first
        // index that is not listed.
        for (int target = m_list.FirstTarget();;) {
            if (!RunOnce(program, commandTemplate, target, script, flags))
                return false;
            target = m_list.NextTarget(target);
            if (!flags.repeat || !m_list.IsListedIndex(target))
                break;
        }
        // Without a script the answer is the last launch's result; passes that only opened the
        // viewer leave it false.
        return script ? RunScript() : m_result;
    }

private:
    bool RunOnce(const std::string& program, const std::string& commandTemplate, int target, bool script,
                 ZQTemplateFlags& flags)
    {
        std::string arguments;
        if (!m_expander.Expand(commandTemplate, target, script, flags, arguments)) {
            ZQUi().MessageBox("改行を含む名前はコマンドラインに渡せません", "実行", MB_ICONWARNING);
            return false;
        }
        std::string command = program;
        // The user edits the whole line, which is split back into program and arguments; an edited
        // program applies to this pass only.
        if (flags.prompt) {
            std::string line = program + " " + arguments;
            // A cancelled prompt ends the whole run, including later $M passes.
            if (!FileOperatorServices().ExecPrompt("", line, m_directory))
                return false;
            SplitCommandLine(line, command, arguments);
        }
        if (script) {
            m_script.AddCommand(ScriptProgram(command) + " " + arguments);
        } else {
            m_list.PrepareTargets();
            if (flags.easyView)
                FileOperatorServices().OpenInEasyViewer(command, arguments, m_directory, false);
            else
                m_result = FileOperatorServices().LaunchCommandLine(command, arguments, m_directory);
        }
        return true;
    }

    bool RunScript()
    {
        if (!m_script.Finish()) {
            ZQUi().MessageBox("テンポラリファイルを作成できません", "zq/y", MB_ICONERROR);
            return false;
        }
        if (RunScriptInTerminal(m_script.GetPath().GetText(), m_directory))
            return true;
        // The error is read before DeleteFile, which may replace it; the unused script is then
        // removed.
        const plat::DWORD error = plat::GetLastError();
        plat::DeleteFile(m_script.GetPath().GetText());
        LaunchErrorBox(error);
        return false;
    }

    ZQFileOperator& m_list;
    ZQCommandTemplate m_expander;
    std::string m_directory;
    ZQShellScript m_script;
    bool m_result = false;
};

}  // namespace

bool RunCommandOverMarked(const std::string& program, const std::string& commandTemplate,
                          const std::string& directory, int pane)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (!factory)
        return false;
    // -1 picks the active pane; any other value is used as the pane index.
    const int shown = pane == -1 ? factory->GetActivePaneIndex() : pane;
    ZQFileOperator* list = factory->GetCurrentList(shown);
    if (!list)
        return false;
    OverMarkedRun run(*list, factory->GetOtherPaneList(shown),
                      directory.empty() ? list->GetRealPath().GetText() : directory);
    return run.Run(program, commandTemplate);
}
