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
    /// Reads the key file at `path` (program grammar) as both programs
    /// judge one (KeyBind::ReadRecords: records naming an unknown key or
    /// command are passed over), and appends the Alt+1 and Alt+2 bindings.
    /// False when the file cannot be read; the table is then unchanged. A
    /// broken file (a wrong header, cut short, no usable record) is moved
    /// aside under the first free name of "<path>.bak", "<path>.bak2", ...,
    /// the shipped default key file is copied in its place and read
    /// instead, and the notice names the copy.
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
