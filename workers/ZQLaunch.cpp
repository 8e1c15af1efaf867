#include "workers/ZQLaunch.h"

#include "common/ZQUiService.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// "https://x" and "mailto:a" are URLs; "C:\x" (a one-letter scheme is a
/// drive), "\\srv\s" and "a.txt" are not.
bool IsUrl(const std::string& target)
{
    std::size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2 || !IsAsciiLetter(target.front()))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = target[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// How long the opener is watched: it fails at once when nothing can open
// the target. Short, since the program does not close while it watches.
constexpr int kWatchSlices = 10;
constexpr plat::DWORD kSliceMs = 100;

}  // namespace

ZQLaunch::ZQLaunch() : ZQWorkThread("") {}

void ZQLaunch::SetTarget(const std::string& target)
{
    m_target = target;
}

std::vector<std::string> ZQLaunch::OpenCommand(const std::string& target)
{
    if (target.empty())
        return {};
    std::string argument = IsUrl(target) ? target : plat::ToHost(target);
    if (argument.empty())
        return {};
    // The opener would take a leading '-' for one of its options.
    if (argument.front() == '-')
        argument.insert(0, "./");
    return {"xdg-open", argument};
}

bool ZQLaunch::Run()
{
    const std::vector<std::string> command = OpenCommand(m_target);
    if (command.empty())
        return true;
    plat::PROCESS_INFORMATION opener;
    if (!plat::CreateProcess(command, plat::GetEnvironmentStrings(), "", &opener)) {
        ZQUi().SetStatusText("開くプログラムを起動できません: " + m_target);
        return true;
    }
    if (!opener.hProcess)
        return true;
    plat::DWORD exitCode = plat::STILL_ACTIVE;
    for (int slice = 0; slice < kWatchSlices && !StopRequested(); ++slice) {
        if (plat::WaitForSingleObject(opener.hProcess, kSliceMs) == plat::WAIT_OBJECT_0) {
            plat::GetExitCodeProcess(opener.hProcess, &exitCode);
            break;
        }
    }
    plat::CloseHandle(opener.hProcess);
    if (exitCode != 0 && exitCode != plat::STILL_ACTIVE)
        ZQUi().SetStatusText("開くことができませんでした: " + m_target);
    return true;
}
