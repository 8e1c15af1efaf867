#pragma once
// The file manager's process-wide option values, kept in the registry store
// under HKCU\Software\vmr\zqy (section = subkey; numbers as DWORD, texts as
// strings). `vexset` links the same values and reads and writes the same
// key, so the two programs hand changes over through the store only.
//
// The values are written on the user-interface thread only (LoadOptions and
// the settings dialogs) and read by every thread without further locking:
// numbers are atomics, texts and paths ZQOptionValue copies. A reload while
// a command runs takes effect at the command's next read. Before the first
// LoadOptions every value holds its default.

#include "options/ZQOptionValue.h"
#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <string>

struct ZQOptions {
    // Section "Options".

    /// The settings directory; by default "zqy" in the user's documents.
    static inline ZQOptionValue<ZQPath> ConfigDir;
    /// The environment-variable file; by default ConfigDir\EnvVar.txt.
    static inline ZQOptionValue<ZQPath> EnvFileName;
    /// The key file; by default ConfigDir\zQ_def.key, a copy of the shipped one.
    static inline ZQOptionValue<ZQPath> KeyFileName;
    /// Non-zero: the current pane starts in the process's current directory.
    static inline std::atomic<int> UseCrntDirOpen{0};
    static inline std::atomic<bool> CursorLoop{true};
    /// Stored as bit 1, so the stored default 1 reads as off.
    static inline std::atomic<bool> AddOptionOnEdit{false};
    static inline std::atomic<bool> HistoryViewApp{true};
    static inline std::atomic<bool> HistoryEditApp{true};
    /// Destination choice: false the tree dialog, true direct input with history.
    static inline std::atomic<bool> SelectDir{false};
    /// Enter on a ".BAT" file: false runs it, true treats it as text.
    static inline std::atomic<bool> BatAsExecOrText{false};
    /// Mark all / invert marks: false files only, true files and directories.
    static inline std::atomic<bool> MarkFileDir{true};
    static inline std::atomic<bool> ShowHiddenFile{true};
    /// Single instance.
    static inline std::atomic<bool> Forbid2ndInst{true};
    /// The input method is closed in name-entry fields.
    static inline std::atomic<bool> FEP{true};
    /// Unknown extensions are offered for registration.
    static inline std::atomic<bool> ExtAuto{true};
    /// The pane with the cursor is enlarged.
    static inline std::atomic<bool> ExpandPane{true};
    /// The delete confirmation defaults to "no".
    static inline std::atomic<bool> SafeDel{true};
    static inline ZQOptionValue<std::string> Editor{"NotePad.EXE"};
    /// Command-line template of the editor for jumping to a line.
    static inline ZQOptionValue<std::string> EditorJump;
    static inline std::atomic<int> EditorFullPath{1};

    /// "ArchiverDLL": the whole stored value, its use mode and the seven
    /// library bits (kept whatever the mode).
    static constexpr int kDllModeNone = 0;  ///< no library is loaded
    static constexpr int kDllModeAuto = 1;  ///< every library that can be found
    static constexpr int kDllModeEach = 2;  ///< each library by its own bit
    static inline std::atomic<plat::DWORD> ArchiverDLL{2};
    static inline std::atomic<int> ArchiverDllMode{kDllModeAuto};
    static inline std::atomic<plat::DWORD> ArchiverDllLibs{0};
    static constexpr plat::DWORD kDllUnlha32 = 8;
    static constexpr plat::DWORD kDllUnzip32 = 16;
    static constexpr plat::DWORD kDllIsh32 = 32;
    static constexpr plat::DWORD kDllUnarj32j = 64;
    static constexpr plat::DWORD kDllTar32 = 128;
    static constexpr plat::DWORD kDllCab32 = 256;
    static constexpr plat::DWORD kDllUnrar32 = 512;
    static constexpr plat::DWORD kDllAllLibs = 0x3F8;

    /// "VFolder": a set bit lets that kind open as a folder.
    static inline std::atomic<plat::DWORD> VFolder{31};
    static constexpr plat::DWORD kVFolderLzh = 1;
    static constexpr plat::DWORD kVFolderTray = 2;
    static constexpr plat::DWORD kVFolderZip = 4;
    static constexpr plat::DWORD kVFolderTar = 8;  ///< TAR, TGZ, tar.gz, rpm, deb
    static constexpr plat::DWORD kVFolderCab = 16;
    static constexpr plat::DWORD kVFolderJar = 32;  ///< jar, war, ear
    static constexpr plat::DWORD kVFolderAll = 63;

    // Section "Options\Dlg": "BtnSelClose" bit 0 and bit 1.

    /// The directory-tree selection dialog selects and closes from its buttons.
    static inline std::atomic<bool> BtnSelCloseTree{false};
    /// The same for the direct-input dialog.
    static inline std::atomic<bool> BtnSelCloseInput{true};

    // Section "Options\Screen".

    /// Exactly 14 display columns (padded with blanks or cut).
    static inline ZQOptionValue<std::string> DirDescLong{"<  ﾃﾞｨﾚｸﾄﾘ  > "};
    /// Exactly 8 display columns.
    static inline ZQOptionValue<std::string> DirDescShort{"< Dir > "};
    /// False: the panes side by side; true: one above the other.
    static inline std::atomic<bool> SplitHorizon{false};
    static constexpr int kDirDescLongWidth = 14;
    static constexpr int kDirDescShortWidth = 8;

    // Section "TextViewer".

    /// 0: the built-in viewer is the standard one; non-zero: the external one.
    static inline std::atomic<int> DefaultInEx{0};
    static inline ZQOptionValue<std::string> ExTextViewer{"NotePad.exe"};
    static inline std::atomic<int> ExKillByShift{1};
    static inline ZQOptionValue<std::string> FontName{"ＭＳ ゴシック"};
    static inline std::atomic<int> FontSize{18};
    static inline std::atomic<int> FontWeight{200};
    static inline std::atomic<int> FontItalic{0};
    /// Colours are COLORREF (0x00BBGGRR).
    static inline std::atomic<plat::DWORD> ForeColor{0xFFFFFF};
    static inline std::atomic<plat::DWORD> BackColor{0x800000};
    static inline std::atomic<plat::DWORD> CtrlColor{0xFFFF};
    static inline std::atomic<int> WindowTop{0};
    static inline std::atomic<int> WindowLeft{0};
    static inline std::atomic<int> WindowRight{512};
    static inline std::atomic<int> WindowBottom{400};
    static inline std::atomic<int> ColPerLine{80};
    static inline std::atomic<int> TabSize{4};

    // Root of the key: file names of the sibling programs.

    static inline ZQOptionValue<std::string> VexfindFile{"vexfind"};
    static inline ZQOptionValue<std::string> VexrootFile{"vexroot.exe"};
    static inline ZQOptionValue<std::string> VexsetFile{"vexset.exe"};
};

/// Reads "Options" / "Forbid2ndInst" (default 1) into ZQOptions::Forbid2ndInst.
/// The start-up calls it before anything else; LoadOptions calls it again.
void ReadSingleInstanceOption();

/// Fills every option from the store; a missing or unreadable value takes
/// its default, and what the store held is noted for SaveOptions. Makes
/// sure the settings directory exists (with all its parents) and, when the
/// key file named is missing, copies the shipped default key file (program
/// directory\zq_def.key) there, never over a file that is already there.
void LoadOptions();

/// The default key file the program ships: program directory\zq_def.key.
ZQPath GetShippedKeyFile();

/// Writes back the options this program changed since it last loaded or
/// saved them (not "ExePath"), each over what the store holds now, so that
/// a value another program saved meanwhile stays; "LastVer" gets the
/// program's version. A value that was missing, or stored in another form
/// than the program keeps it, is written in its form as well, unless
/// another program has written it since the load. Store failures are not
/// reported; a value that could not be written is tried again at the next
/// save.
void SaveOptions();

/// Writes the root value "ExePath": the program's directory without a
/// trailing backslash, for the sibling programs.
void WriteExePath();
