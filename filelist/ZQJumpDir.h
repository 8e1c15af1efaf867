#pragma once
// The jump directories: folders the user reaches with one key, in titled
// pages, kept in "jump_dir.xml" in the settings folder. Each page holds at
// most one item per key; an item carries its key, a title and the folder
// ("dest"). The services object owns the one instance; the jump-directory
// dialog edits it. User-interface thread only.

#include "common/ZQPagedIni.h"
#include "common/ZQPath.h"

#include <string>

class ZQJumpDir : public ZQPagedIni {
public:
    static constexpr const char* kFileName = "jump_dir.xml";
    /// Indexes 0 … kKeyCount − 1 have keys: "C1"-"C9", "A"-"Z", "1"-"9".
    static constexpr int kKeyCount = 44;

    /// 0 ⇒ "C1", 8 ⇒ "C9", 9 ⇒ "A", 34 ⇒ "Z", 35 ⇒ "1", 43 ⇒ "9"; "" for
    /// any other index.
    std::string GetItemKey(int index) const override;
    std::string GetFileName() const override;
    korvel::Path GetRootPath() const override;
    /// The page numbered `page`, 0 included.
    korvel::Path GetPagePath(int page) const override;
    /// The item with the key of `index` on the page.
    korvel::Path GetItemPath(int page, int index) const override;

    /// The title and folder of item `index` on page `page` (0: the active
    /// page); false when there is no such item.
    bool ReadItem(int page, int index, std::string& title, std::string& dest) const;
    /// Sets the item of `index` on the active page, making it when missing.
    bool WriteItem(int index, const std::string& title, const std::string& dest);
    /// Removes the item of `index` from the active page; false only without
    /// a document or for an index without a key.
    bool DeleteItem(int index);

    /// The folder a jump to `dest` leads to: a drive-relative one ("D:" or
    /// "D:sub") is taken from the drive's remembered folder; a host path
    /// stored as typed ("/srv/data") is the program path of that folder.
    static ZQPath Target(const std::string& dest);
};
