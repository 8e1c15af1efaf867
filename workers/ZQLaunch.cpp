#include "workers/ZQLaunch.h"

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
    std::vector<std::string> command = OpenCommand(m_target);
    if (!command.empty())
        plat::StartDetachedProcess(command);
    return true;
}
