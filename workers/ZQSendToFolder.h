#pragma once
// The user's send-to folder ("SendTo" in the program's data folder,
// ZQPath::SetSendToDir): its entries fill the send-to menus, and a send-to
// command takes the entry of the same position. Any thread.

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
};
