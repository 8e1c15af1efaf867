/*
 * Builds the sh script as text in memory and writes it only in Finish; until then the object owns
 * the temporary file and deletes it on Discard or destruction, and RunScriptInTerminal starts the
 * user's terminal running the finished file with sh.
 */
#include "workers/ZQShellScript.h"

#include "common/ZQTempDir.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"
#include "workers/EnvVars.h"
#include "workers/ZQLaunchProcess.h"

namespace {

constexpr char kPrefix[] = "QVX";
constexpr char kExtension[] = "sh";

// "Press a key": only a terminal has keys to wait for.
constexpr char kClosingSteps[] =
    "echo .\n"
    "echo '終了するにはスペースキーを押してください'\n"
    "if [ -t 0 ]; then\n"
    "  zqy_tty=$(stty -g)\n"
    "  stty -icanon -echo min 1 time 0\n"
    "  dd bs=1 count=1 >/dev/null 2>&1\n"
    "  stty \"$zqy_tty\"\n"
    "fi\n";

// Opens the file MakeTempFileName made, emptying it; the handle is closed even when the write
// fails.
bool WriteAll(const std::string& path, const std::string& text)
{
    plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_WRITE, plat::TRUNCATE_EXISTING);
    if (file == plat::INVALID_HANDLE_VALUE)
        return false;
    plat::DWORD written = 0;
    // A short write counts as failure as well.
    const bool done = plat::WriteFile(file, text.data(), static_cast<plat::DWORD>(text.size()), &written) &&
                      written == text.size();
    return plat::CloseHandle(file) && done;
}

}  // namespace

ZQShellScript::~ZQShellScript()
{
    Discard();
}

bool ZQShellScript::Create()
{
    Discard();
    return MakeTempFileName({}, kPrefix, kExtension, m_path);
}

void ZQShellScript::AddCommand(const std::string& line)
{
    // Each command is printed literally before it runs: line ls > out gives printf '%s\n' 'ls >
    // out' and then ls > out.
    m_commands += "printf '%s\\n' " + Quote(line) + "\n" + line + "\n";
}

bool ZQShellScript::Finish()
{
    if (!IsOpen() || m_finished)
        return false;
    // The last step removes the script itself, its path turned into host form and quoted.
    const std::string text = "#!/bin/sh\n" + m_commands + kClosingSteps + "rm -f -- " +
                             Quote(plat::ToHost(m_path.GetText())) + "\n";
    if (!WriteAll(m_path.GetText(), text)) {
        Discard();
        return false;
    }
    // From here on the script is the terminal's, and deletes itself.
    m_finished = true;
    return true;
}

void ZQShellScript::Discard()
{
    // Only an unfinished script's file is deleted here; a finished one belongs to the running
    // script.
    if (IsOpen() && !m_finished)
        plat::DeleteFile(m_path.GetText());
    m_path = ZQPath();
    m_commands.clear();
    m_finished = false;
}

std::string ZQShellScript::Quote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool ZQShellScript::CanCarry(const std::string& word)
{
    return word.find_first_of("\r\n") == std::string::npos;
}

bool RunScriptInTerminal(const std::string& script, const std::string& directory)
{
    EnvVars environment;
    PrepareEnvironment(environment);
    plat::PROCESS_INFORMATION info;
    // sh gets the script's path in host form, and the terminal starts in `directory`.
    if (!LaunchArgv({TerminalProgram(environment), "-e", "sh", plat::ToHost(script)}, directory, &info))
        return false;
    // The process handle is closed at once: the terminal is not waited for.
    if (info.hProcess)
        plat::CloseHandle(info.hProcess);
    return true;
}
