#pragma once
// The one table of the file manager's commands: for each fixed command id
// its group and text in the key-binding list and its menu text. Menus,
// tool bars, the key table, the configuration program's key-binding list
// and automation all read it. Immutable; any thread may read it.

#include "common/commands/ZQCommandIds.h"

#include <span>
#include <string_view>

struct ZQCommandInfo {
    int id = 0;
    /// Index into ZQCommandTable::Groups(); kNoGroup for commands the
    /// key-binding list does not offer.
    int group = 0;
    /// The text in the key-binding list; empty outside it.
    std::string_view listText;
    /// The text of its menu item ("\t" before a key hint); empty when no
    /// menu shows it.
    std::string_view menuText;
};

inline constexpr int kNoGroup = -1;

class ZQCommandTable {
public:
    /// Every fixed command: the key-binding list group by group in list
    /// order, then the commands outside it. The New-file and Send-to items
    /// (kCmdNewFileFirst...) are made at run time and are not in it.
    static std::span<const ZQCommandInfo> All();

    /// The names of the key-binding list's groups, in list order.
    static std::span<const std::string_view> Groups();

    /// The commands of group `group` in list order; empty for a group that
    /// does not exist.
    static std::span<const ZQCommandInfo> GroupCommands(int group);

    /// The entry of `id`; null for an id that is not a fixed command.
    static const ZQCommandInfo* Find(int id);

    /// The id whose key-binding list text is exactly `text`; 0 when none.
    static int FindByListText(std::string_view text);

    static bool IsNewFileItem(int id) { return id >= kCmdNewFileFirst && id <= kCmdNewFileLast; }
    static bool IsSendToItem(int id) { return id >= kCmdSendToFirst && id <= kCmdSendToLast; }
};
