#pragma once
// The user's send-to folder ("SendTo" in the program's data folder,
// ZQPath::SetSendToDir): its entries fill the send-to menus, and a send-to
// command takes the entry at the same position of the listing the menu
// showed, so that a file added to the folder meanwhile cannot shift the
// command onto another entry. Any thread.

#include "common/ZQPath.h"

#include <string>
#include <vector>

class ZQSendToFolder {
public:
    ZQSendToFolder() = delete;

    /// The folder in program grammar; "" when the system gives none.
    static ZQPath GetFolder();
    /// The names of the files (not folders) in the folder, in the order the
    /// file system lists them; empty when it is missing or holds none.
    static std::vector<std::string> ListEntries();

    /// Keeps `entries` as the listing a menu shows.
    static void KeepShown(const std::vector<std::string>& entries);
    /// Entry `index` of the listing a menu showed last, or of a fresh
    /// listing when no menu showed one; "" when there is no such entry.
    static std::string ShownEntry(int index);
};
