#pragma once
// The file manager's single document. Its only job is the keyboard
// accelerator table made from the key file (the option KeyFileName), which
// the main frame translates every keystroke with. User-interface thread
// only.

#include "app/core/ZQAccelTable.h"
#include "platform/FileApi.h"

#include <cstdint>
#include <memory>
#include <string>

class CFilerDoc {
public:
    /// Command ids of the two bindings appended to every loaded key file
    /// (Alt+1, Alt+2).
    static constexpr plat::WORD kAltOneCommand = 33022;
    static constexpr plat::WORD kAltTwoCommand = 33023;

    /// Loads the key file; true.
    bool OnNewDocument();
    void OnCloseDocument();

    /// The table, or null when no key file could be loaded: the frame then
    /// falls back to its own table.
    const ZQAccelTable* GetDefaultAccelerator() const { return m_table.get(); }

    /// Reads the key file named by the option KeyFileName.
    bool LoadKeyFile();
    /// Reads the key file at `path` (program grammar) as both programs
    /// judge one (KeyBind::CheckRecords), and appends the Alt+1 and Alt+2
    /// bindings. A file that cannot be read (missing, not a regular file,
    /// not readable, too large) is left as it is and the shipped default
    /// key file is read instead. What a broken file (a wrong header, cut
    /// short, a record naming no known key and command) held is kept under
    /// the first free name of "<path>.bak", "<path>.bak2", ..., readable by
    /// the user only, and the shipped keys are written over it (a link
    /// stays a link) and read; a file that cannot be rewritten is left as
    /// it is without a copy. Either way the notice says so, so the keys
    /// always work. False, with the table unchanged, only when the shipped
    /// keys cannot be read either.
    bool LoadKeyFile(const std::string& path);
    /// The same with `shipped` as the default key file.
    bool LoadKeyFile(const std::string& path, const std::string& shipped);
    /// True when the key file the option KeyFileName names now is another,
    /// or was changed, since the last load.
    bool KeyFileChanged() const;
    /// What a load had to tell the user, until it is shown; empty when
    /// nothing.
    const std::string& GetNotice() const { return m_notice; }
    /// Shows the notice in a message box (caption kNoticeCaption), once.
    void ShowNotice();
    static constexpr char kNoticeCaption[] = "キー定義ファイル";
    void FreeKeyTable();

private:
    /// Which file a load read, and as it was then.
    struct KeyFileStamp {
        std::string path;
        plat::FileIdentity identity;
        std::uint64_t written = 0;
        std::uint64_t size = 0;
        bool operator==(const KeyFileStamp&) const = default;
    };
    static KeyFileStamp Stamp(const std::string& path);

    std::unique_ptr<ZQAccelTable> m_table;
    KeyFileStamp m_loaded;
    std::string m_notice;
};
