/*
 * Turns the arguments after the program name into one mode, tested in this order: an unregister or
 * register switch as the last argument, then exactly three arguments that start with the dialog
 * switch, then a server switch anywhere. When none of these matches, the mode stays Launcher.
 */
#include "vexset/ZQVexsetCommandLine.h"

#include "common/text/ZQCaseFold.h"

#include <algorithm>
#include <string_view>

namespace {

/// `argument` is `name` after "-" or "/", ignoring case.
bool IsSwitch(std::string_view argument, std::string_view name)
{
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/'))
        return false;
    return ZQCaseFold::Equal(argument.substr(1), name);
}

}  // namespace

ZQVexsetCommandLine::ZQVexsetCommandLine(const std::vector<std::string>& arguments)
{
    if (!arguments.empty() && IsSwitch(arguments.back(), "UnregServer")) {
        m_mode = Mode::Unregister;
        return;
    }
    if (!arguments.empty() && IsSwitch(arguments.back(), "RegServer")) {
        m_mode = Mode::Register;
        return;
    }
    // kDialog + 1 skips its leading '-', so the comparison is against "Dialog" and "/Dialog"
    // matches too.
    if (arguments.size() == 3 && IsSwitch(arguments[0], kDialog + 1)) {
        const std::string& window = arguments[2];
        // The window must be 1 to 20 decimal digits; otherwise the three arguments fall through to
        // the server test below.
        if (!window.empty() && window.size() <= 20 && std::all_of(window.begin(), window.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) {
            m_mode = Mode::Dialog;
            m_method = arguments[1];
            m_owner = std::stoull(window);
            return;
        }
    }
    const bool server = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return IsSwitch(argument, "Embedding") || IsSwitch(argument, "Automation");
    });
    if (server)
        m_mode = Mode::Server;
}
