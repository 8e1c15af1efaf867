#pragma once
// Jump entries and the answers of the jump and history dialogs, for the
// directory selection dialogs' tests. Installs itself for its lifetime.

#include "ui/dialogs/ZQSelectDirServices.h"

#include <map>
#include <string>
#include <utility>

class ZQFakeSelectDirServices final : public ZQSelectDirServicesStandIn {
public:
    ZQFakeSelectDirServices() : m_previous(SelectDirServicesHook().Install(this)) {}
    ~ZQFakeSelectDirServices() override { SelectDirServicesHook().Install(m_previous); }
    ZQFakeSelectDirServices(const ZQFakeSelectDirServices&) = delete;
    ZQFakeSelectDirServices& operator=(const ZQFakeSelectDirServices&) = delete;

    /// Index ⇒ title and folder.
    std::map<int, std::pair<std::string, std::string>> jumps;
    std::string jumpAnswer;
    std::string historyAnswer;

    bool ReadJumpItem(int index, std::string& title, std::string& destination) override
    {
        const auto found = jumps.find(index);
        if (found == jumps.end())
            return false;
        title = found->second.first;
        destination = found->second.second;
        return true;
    }
    std::string ChooseJumpDirectory() override { return jumpAnswer; }
    std::string ChooseHistoryDirectory() override { return historyAnswer; }

private:
    ZQSelectDirServices* m_previous;
};
