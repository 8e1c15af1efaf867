#pragma once
// The small launch helpers that need no window of their own: the file
// argument and the editor's macro line, running a command line with the
// desktop's opener as fallback, opening a document through the desktop's
// association, and the box that reports a launch failure. Paths and
// command lines are in the program's grammar; the boxes go through ZQUi.

#include "platform/WinTypes.h"

#include <string>

/// `word` as one word of a command line: wrapped in double quotes when it
/// is empty or holds a blank, a tab or one of " &()[]{}^=;!'+,`~", with
/// what CommandLineToArgv would read otherwise protected (a double quote,
/// backslashes before one or at the end). Never trimmed, since a file name
/// may begin or end with a blank.
/// "C:\a b\x.txt" ⇒ "\"C:\a b\x.txt\""; "C:\x.txt" ⇒ "C:\x.txt";
/// "C:\a b\" ⇒ "\"C:\a b\\\"".
std::string QuoteCommandWord(const std::string& word);

/// The file as a program's argument. Every program here takes the long
/// name, so it is the path quoted when it needs quoting.
std::string FileArgument(const std::string& program, const std::string& file);

/// The editor's argument line from `macroTemplate`: "$F" the file argument
/// ("$sF" its short form), "$R" the line number plus the base, "$C" the
/// base (the first column), "$$" a dollar sign; "0" or "1" inside a macro
/// sets the base (1 by default), other letters are dropped. Trailing white
/// space goes; an empty result is the file argument alone.
/// ("-n$R $F", "a.txt", 41) ⇒ "-n42 a.txt"; ("-n$0R", "a.txt", 41) ⇒ "-n41".
std::string ExpandMacros(const std::string& macroTemplate, const std::string& fileArgument, int line);

/// Reports a failed launch: the system's text for `error`, caption "実行".
bool LaunchErrorBox(plat::DWORD error);

/// Runs `program` with `arguments` in `directory`; a program that is no
/// program (a document) is opened through its association instead. A
/// failure is reported (LaunchErrorBox) and answers false.
bool LaunchCommandLine(const std::string& program, const std::string& arguments, const std::string& directory);

/// Opens `program` through the desktop: a program runs with `arguments`,
/// anything else opens with the program the desktop associates with it.
/// An opener that cannot open it is reported; false then.
bool ShellExecuteOpen(const std::string& program, const std::string& arguments, const std::string& directory);

/// The same for `file`, reporting nothing.
bool ShellOpen(const std::string& directory, const std::string& file);

/// Opens `file` with the program the desktop associates with it, reporting
/// nothing: 0 once a program took it, else why not (ERROR_NO_ASSOCIATION
/// when the opener found no program, ERROR_FILE_NOT_FOUND when there is
/// no opener).
plat::DWORD OpenWithAssociatedProgram(const std::string& file, const std::string& directory);
