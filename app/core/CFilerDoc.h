#pragma once
// The file manager's single document. Its only job is the keyboard
// accelerator table made from the key file (the option KeyFileName), which
// the main frame translates every keystroke with. User-interface thread
// only.

#include "app/core/ZQAccelTable.h"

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
    /// Reads the key file at `path` (program grammar): after its 6-byte
    /// header every whole 6-byte record is taken in order (a shorter tail
    /// adds none), and the Alt+1 and Alt+2 bindings are appended. False
    /// when the file cannot be read; the table is then unchanged. A file
    /// that does not begin with the header "zq000" is broken: it is moved
    /// to "<path>.bak", the shipped default key file is copied in its place
    /// and read instead, and the notice says so.
    bool LoadKeyFile(const std::string& path);
    /// The same with `shipped` as the default key file.
    bool LoadKeyFile(const std::string& path, const std::string& shipped);
    /// What a load had to tell the user, until it is shown; empty when
    /// nothing.
    const std::string& GetNotice() const { return m_notice; }
    /// Shows the notice in a message box (caption kNoticeCaption), once.
    void ShowNotice();
    static constexpr char kNoticeCaption[] = "キー定義ファイル";
    void FreeKeyTable();

private:
    std::unique_ptr<ZQAccelTable> m_table;
    std::string m_notice;
};
