#pragma once
// How files of one extension are viewed and edited: with the standard
// text viewer or editor, the desktop's association, a program given here,
// or by telling the add-ins; with which options, tab width and way of
// ending; and up to eight further programs the user may choose from. One
// record per extension in the section "Extension\<name>" of the program's
// key; files without an extension use the name "*なし*".
// User-interface thread (ConfirmRegister asks through ZQUi).

#include <string>
#include <vector>

class ZQRegistryExt {
public:
    /// The name that stands for files without an extension.
    static constexpr char kNoExtension[] = "*なし*";
    /// The most further programs a record holds.
    static constexpr int kMaxOtherApps = 8;

    // The choices of the viewer and of the editor.
    static constexpr int kStandard = 0;
    static constexpr int kAssociation = 1;
    static constexpr int kOwnProgram = 2;
    static constexpr int kNotifyAddins = 3;

    ZQRegistryExt() = default;
    virtual ~ZQRegistryExt() = default;

    /// Loads the record of `extension` ("" for files without one). False
    /// when there is none (no record, or one without "KillByShift"): the
    /// key is then deleted, close by Shift becomes 1 and the other fields
    /// keep their values. A stored count of further programs outside 0-8
    /// is taken as the nearest of them.
    bool Load(const std::string& extension);
    /// Writes every value under the record's name; false for an empty name.
    bool Save() const;
    /// Takes the name ("" for files without an extension) and saves.
    bool SaveAs(const std::string& extension);

    /// Asks once whether to register the record's extension; on IDYES the
    /// record becomes the association's (or, for txt and log files and
    /// extensions nothing is associated with, the standard viewer's and
    /// editor's) and is saved. IDYES, IDNO or IDCANCEL.
    int ConfirmRegister();

    /// The record's name for `extension`: itself, or kNoExtension for "".
    static std::string NameOf(const std::string& extension);

    std::string extension;
    int selectViewer = kStandard;
    int viewerTab = 4;
    std::string viewer;
    std::string viewerOptions;
    int killByShift = 1;
    int forceKill = 0;
    int selectEditor = kAssociation;
    std::string editor;
    std::string editorOptions;
    int addOptOnEdit = 0;
    /// At most kMaxOtherApps.
    std::vector<std::string> otherApps;
};
