#pragma once
// Turns a command line in the Windows form, as settings and histories keep
// it ("C:\Program Files\ed.exe" -n "C:\a b.txt"), into the argv of the
// program to start. Nothing here runs a shell: the words reach the program
// exactly as split.

#include <string>
#include <vector>

/// The words of `line` by the rules Windows programs split their command
/// line with. The first word (the program) runs to the next blank or tab,
/// or, when it starts with a double quote, to the next double quote, and
/// takes backslashes as they are. In the others, blanks and tabs outside
/// double quotes separate words; a double quote starts or ends a quoted
/// part and is dropped; inside a quoted part two double quotes give one;
/// backslashes are literal unless they come before a double quote, where
/// each pair gives one backslash and an odd one left over makes the double
/// quote literal.
/// "\"C:\\a b\\x.exe\" -n \"q \\\"r\\\"\"" ⇒ {"C:\a b\x.exe", "-n", "q \"r\""}.
std::vector<std::string> SplitCommandWords(const std::string& line);

/// `word` as a launched program gets it: a path in the program's grammar
/// (a drive letter and colon, or "\\server") as its host path; a drive
/// letter and colon alone as it stands; anything else with the characters
/// of host names that the grammar carries in another form turned back. A
/// path that has no host path stays as it is.
/// "C:\tmp\a.txt" ⇒ "/tmp/a.txt"; "C:" ⇒ "C:"; "-n" ⇒ "-n";
/// "p<U+F03A>q.txt" ⇒ "p:q.txt".
std::string HostArgument(const std::string& word);

/// The argv that starts `line`: its words, each through HostArgument.
/// Empty when the line names no program.
std::vector<std::string> CommandLineToArgv(const std::string& line);
