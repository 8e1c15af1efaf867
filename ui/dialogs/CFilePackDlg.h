#pragma once
// "書庫名の指定": the file dialog of archive creation with its options
// panel below: update an existing archive or make a new one ("圧縮動作"),
// the format ("・圧縮形式(&E)"), conversion to a self-extracting archive,
// and whether the next dialog starts with the same format. Choosing a
// format gives the typed name that format's extension (backup.lzh becomes
// backup.tgz for "tar.gz(gzip lv6)"). The dialog is drawn by the program
// itself, not by the desktop, so that it looks the same everywhere and
// can be driven in tests.
//
// Whenever it closes, also on cancel, it writes "KeepCompType" (the last
// check box) and "LastCompType" (the chosen format) to "Options\Dlg"; with
// bit 0 of "KeepCompType" set the next dialog starts at "LastCompType",
// else at "LHA -LH5-*" (`selectedFormat`).
//
// The opener gives the proposed path (program form), the filter ("name|
// pattern|...||") and the title, runs DoModal on the user-interface
// thread and reads GetPathName, `newArchive`, `format` and
// `selfExtracting` after IDOK. `format` is 5 unless a format was chosen.

#include "ui/framework/ZQDialogTemplate.h"

#include <string>

class QComboBox;
class QFileDialog;
class QWidget;

class CFilePackDlg {
public:
    static constexpr int kTemplateId = 212;
    static constexpr int kUpdateRadio = 1492;
    static constexpr int kNewRadio = 1493;
    static constexpr int kFormatList = 1516;
    static constexpr int kSelfExtractingCheck = 1519;
    static constexpr int kKeepFormatCheck = 1635;
    static constexpr int kFormatCount = 11;
    /// The profile section and values that remember the format.
    static constexpr const char* kSection = "Options\\Dlg";
    static constexpr const char* kKeepEntry = "KeepCompType";
    static constexpr const char* kLastEntry = "LastCompType";

    CFilePackDlg(const std::string& fileName, const std::string& filter, const std::string& title);
    ~CFilePackDlg();
    CFilePackDlg(const CFilePackDlg&) = delete;
    CFilePackDlg& operator=(const CFilePackDlg&) = delete;

    /// Entries of the format list; an empty name is not offered.
    std::string formatNames[kFormatCount] = {
        "LHA -LH0-", "LHA -LH1-", "", "", "", "LHA -LH5-*", "LHA -LH6-", "LHA -LH7-",
        "tar   (POSIX互換)", "gtar  (GNUtar互換)", "tar.gz(gzip lv6)",
    };
    std::string formatExtensions[kFormatCount] = {"lzh", "lzh", "lzh", "lzh", "lzh", "lzh",
                                                  "lzh", "lzh", "tar", "tar", "tgz"};
    /// 1 for "新規(&A)", 0 for "更新(&D)".
    int newArchive = 0;
    /// The index of the chosen format.
    int format = 5;
    int selfExtracting = 0;
    /// The format offered first.
    int selectedFormat = 5;

    /// IDOK when a file was chosen, else IDCANCEL; -1 off the
    /// user-interface thread or while it runs already.
    int DoModal();
    /// The chosen file, in program form.
    const std::string& GetPathName() const { return m_pathName; }

    /// While the dialog runs: its window, and the options panel's controls
    /// by id. Null otherwise.
    QFileDialog* GetWindow() const { return m_window; }
    QWidget* GetDlgItem(int id) const;

    /// `name` with the extension of format `index`: ("backup.lzh", 10) ⇒
    /// "backup.tgz"; ("backup", 8) ⇒ "backup.tar".
    std::string WithFormatExtension(const std::string& name, int index) const;
    /// The filter of the opener as the file dialog takes it:
    /// "LZH書庫ファイル|*.lzh|全てのファイル|*.*||" ⇒ {"LZH書庫ファイル (*.lzh)",
    /// "全てのファイル (*)"}; "*.*" matches every name, as it does on Windows.
    static std::vector<std::string> NameFilters(const std::string& filter);

private:
    QWidget* BuildPanel();
    void Start();
    void OnFormatChosen();
    void Finish();
    QComboBox* FormatList() const;

    std::string m_fileName;
    std::string m_filter;
    std::string m_title;
    std::string m_pathName;
    QFileDialog* m_window = nullptr;
    QWidget* m_panel = nullptr;
};
