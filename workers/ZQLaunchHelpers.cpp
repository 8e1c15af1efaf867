/*
 * Builds command-line words and editor argument lines, and starts programs or documents.
 * LaunchCommandLine runs a command through LaunchProcess and, when the program turns out not to be
 * executable (ERROR_BAD_EXE_FORMAT), hands it to ShellExecuteOpen. ShellExecuteOpen runs an
 * executable file directly and passes anything else to OpenWithDesktop, which starts the desktop
 * opener through LaunchArgv and watches it briefly to see whether it fails. Only LaunchErrorBox
 * shows a failure to the user; ShellOpen and OpenWithAssociatedProgram stay silent.
 */
#include "workers/ZQLaunchHelpers.h"

#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "workers/ZQLaunchProcess.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// The desktop opener's argv[0], looked up on the prepared environment's PATH like any other
// program.
constexpr char kDesktopOpener[] = "xdg-open";
// How long the opener is given to say that it found no program.
constexpr plat::DWORD kOpenerAnswerMs = 1000;

bool NeedsQuoting(const std::string& word)
{
    // An empty word is quoted so that it still counts as one argument; ZQPath::NeedsQuotes adds
    // the characters a command line treats specially.
    return word.empty() || word.find_first_of(" \t") != std::string::npos || ZQPath::NeedsQuotes(word);
}

// Waits a moment for the opener: an opener that ends at once with a
// failure found nothing to open the file with.
bool OpenerSucceeded(plat::HANDLE opener)
{
    // With no process to watch, there is nothing that could report a failure, so this counts as
    // success.
    if (!opener)
        return true;
    plat::DWORD code = 0;
    // Only an opener that ends within kOpenerAnswerMs with a non-zero code counts as a failure.
    // One still running is taken to have found a program, and its exit code is then ignored.
    const bool ended = plat::WaitForSingleObject(opener, kOpenerAnswerMs) == plat::WAIT_OBJECT_0;
    plat::GetExitCodeProcess(opener, &code);
    // The handle is closed here in every case, so the caller must not use info.hProcess
    // afterwards.
    plat::CloseHandle(opener);
    return !ended || code == 0;
}

// Starts the desktop's opener on `target` (program grammar); the error
// code of the failure, 0 on success.
plat::DWORD OpenWithDesktop(const std::string& target, const std::string& directory)
{
    // A target that has no host path, such as a URL, is passed on exactly as given.
    std::string host = plat::ToHost(target);
    if (host.empty())
        host = target;
    // The opener would take a leading '-' for one of its options.
    if (host.starts_with("-"))
        host.insert(0, "./");
    plat::PROCESS_INFORMATION info;
    if (!LaunchArgv({kDesktopOpener, host}, directory, &info))
        return plat::GetLastError();
    // A failed start gives the launch's own last error; an opener that failed at once gives
    // ERROR_NO_ASSOCIATION.
    return OpenerSucceeded(info.hProcess) ? 0 : plat::ERROR_NO_ASSOCIATION;
}

}  // namespace

std::string QuoteCommandWord(const std::string& word)
{
    // A double quote always forces quoting, even in a word that would otherwise pass unchanged.
    // For example, "C:\x.txt" is returned as it is.
    if (!NeedsQuoting(word) && word.find('"') == std::string::npos)
        return word;
    std::string quoted = "\"";
    // Backslashes are held back until the next character decides how many of them to write.
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a double quote: there each needs
        // its twin, and the quote a backslash of its own.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so that the closing quote stays a quote. A worked case:
    // `a"b` becomes `"a\"b"`, since the quote gets 0*2+1 = 1 backslash.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// The program is ignored; every program gets the same quoted path.
std::string FileArgument(const std::string&, const std::string& file)
{
    return QuoteCommandWord(file);
}

// Works as a two-state scan. After '$', the characters '0' and '1' set the base and keep the macro
// open; F, R, C and $ write their value and close it. Any other character is dropped and leaves
// the macro open, which is why "$sF" still yields the file.
std::string ExpandMacros(const std::string& macroTemplate, const std::string& fileArgument, int line)
{
    std::string result;
    bool inMacro = false;
    int base = 1;
    for (const char c : macroTemplate) {
        if (!inMacro) {
            if (c == '$') {
                inMacro = true;
                base = 1;
            } else {
                result += c;
            }
            continue;
        }
        switch (c) {
        case '0':
        case '1':
            base = c - '0';
            continue;
        case 'F':
            // Long and short names are one here: "s" changes nothing.
            result += fileArgument;
            break;
        case 'R':
            result += std::to_string(line + base);
            break;
        case 'C':
            result += std::to_string(base);
            break;
        case '$':
            result += '$';
            break;
        default:
            continue;
        }
        inMacro = false;
    }
    // Only trailing white space is removed; leading white space is kept.
    while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back())))
        result.pop_back();
    // A template that is empty or all blanks gives the file argument alone.
    return result.empty() ? fileArgument : result;
}

bool LaunchErrorBox(plat::DWORD error)
{
    // Always returns true, so a caller can report the error and return its result in one
    // statement.
    ZQUi().MessageBox(plat::FormatMessage(error), "実行", MB_ICONWARNING);
    return true;
}

bool LaunchCommandLine(const std::string& program, const std::string& arguments, const std::string& directory)
{
    plat::PROCESS_INFORMATION info;
    // The program and the arguments are joined and then split again by LaunchProcess. A program
    // name with blanks therefore has to carry its own quotes.
    if (LaunchProcess(program + " " + arguments, directory, &info)) {
        // Nothing waits for the program, so its handle is released at once.
        if (info.hProcess)
            plat::CloseHandle(info.hProcess);
        return true;
    }
    const plat::DWORD error = plat::GetLastError();
    // ShellExecuteOpen reports its own failure, so no box is shown here on this path.
    if (error == plat::ERROR_BAD_EXE_FORMAT)
        return ShellExecuteOpen(program, arguments, directory);
    LaunchErrorBox(error);
    return false;
}

bool ShellExecuteOpen(const std::string& program, const std::string& arguments, const std::string& directory)
{
    // The name is unquoted so it can be tested as a file; it is quoted again with QuoteCommandWord
    // when it is run.
    ZQPath target(program);
    target.Unquote();
    plat::DWORD error = 0;
    // Only an executable file receives `arguments`; a document goes to the opener without them.
    if (IsExecutableFile(target.GetText())) {
        plat::PROCESS_INFORMATION info;
        if (!LaunchProcess(QuoteCommandWord(target.GetText()) + " " + arguments, directory, &info))
            error = plat::GetLastError();
        else if (info.hProcess)
            plat::CloseHandle(info.hProcess);
    } else {
        error = OpenWithDesktop(target.GetText(), directory);
    }
    if (error == 0)
        return true;
    LaunchErrorBox(error);
    return false;
}

bool ShellOpen(const std::string& directory, const std::string& file)
{
    // The opener's result is discarded, so this always answers true.
    OpenWithDesktop(file, directory);
    return true;
}

plat::DWORD OpenWithAssociatedProgram(const std::string& file, const std::string& directory)
{
    return OpenWithDesktop(file, directory);
}
