#include "options/ZQOptions.h"

#include "common/ZQFileUtil.h"
#include "common/ZQVersion.h"
#include "common/text/ZQTextWidth.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"

#include <array>

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kDialogs = "Options\\Dlg";
constexpr const char* kScreen = "Options\\Screen";
constexpr const char* kTextViewer = "TextViewer";
constexpr const char* kRoot = "";
constexpr const char* kShippedKeyFile = "zq_def.key";
constexpr const char* kKeyFile = "zQ_def.key";
constexpr const char* kEnvFile = "EnvVar.txt";
constexpr const char* kConfigDirName = "zqy";

struct Switch {
    const char* name;
    std::atomic<bool>& value;
    int defaultValue;
};

/// The on/off options of "Options" kept in bit 0, in the order they are
/// saved.
std::array<Switch, 12> Switches()
{
    using O = ZQOptions;
    return {{{"CursorLoop", O::CursorLoop, 1},
             {"HistoryViewApp", O::HistoryViewApp, 1},
             {"HistoryEditApp", O::HistoryEditApp, 1},
             {"SelectDir", O::SelectDir, 0},
             {"BatAsExecOrText", O::BatAsExecOrText, 0},
             {"MarkFileDir", O::MarkFileDir, 1},
             {"ShowHiddenFile", O::ShowHiddenFile, 1},
             {"Forbid2ndInst", O::Forbid2ndInst, 1},
             {"FEP", O::FEP, 1},
             {"ExtAuto", O::ExtAuto, 1},
             {"ExpandPane", O::ExpandPane, 1},
             {"SafeDel", O::SafeDel, 1}}};
}

struct Number {
    const char* name;
    std::atomic<int>& value;
    int defaultValue;
};

/// The numbers of "TextViewer" besides the colours.
std::array<Number, 11> ViewerNumbers()
{
    using O = ZQOptions;
    return {{{"DefaultInEx", O::DefaultInEx, 0},
             {"ExKillByShift", O::ExKillByShift, 1},
             {"FontSize", O::FontSize, 18},
             {"FontWeight", O::FontWeight, 200},
             {"FontItalic", O::FontItalic, 0},
             {"WindowTop", O::WindowTop, 0},
             {"WindowLeft", O::WindowLeft, 0},
             {"WindowRight", O::WindowRight, 512},
             {"WindowBottom", O::WindowBottom, 400},
             {"ColPerLine", O::ColPerLine, 80},
             {"TabSize", O::TabSize, 4}}};
}

struct Colour {
    const char* name;
    std::atomic<plat::DWORD>& value;
    plat::DWORD defaultValue;
};

std::array<Colour, 3> ViewerColours()
{
    using O = ZQOptions;
    return {{{"ForeColor", O::ForeColor, 0xFFFFFF},
             {"BackColor", O::BackColor, 0x800000},
             {"CtrlColor", O::CtrlColor, 0xFFFF}}};
}

struct Text {
    const char* section;
    const char* name;
    ZQOptionValue<std::string>& value;
    const char* defaultValue;
};

std::array<Text, 7> Texts()
{
    using O = ZQOptions;
    return {{{kOptions, "Editor", O::Editor, "NotePad.EXE"},
             {kOptions, "EditorJump", O::EditorJump, ""},
             {kTextViewer, "ExTextViewer", O::ExTextViewer, "NotePad.exe"},
             {kTextViewer, "FontName", O::FontName, "ＭＳ ゴシック"},
             {kRoot, "vexfind", O::VexfindFile, "vexfind"},
             {kRoot, "vexroot", O::VexrootFile, "vexroot.exe"},
             {kRoot, "vexset", O::VexsetFile, "vexset.exe"}}};
}

int ReadInt(const char* section, const char* name, int defaultValue)
{
    return static_cast<int>(plat::GetProfileInt(section, name, defaultValue));
}

std::string ReadText(const char* section, const char* name, const char* defaultValue)
{
    return plat::GetProfileString(section, name, defaultValue);
}

void WriteBool(const char* section, const char* name, bool value)
{
    plat::WriteProfileInt(section, name, value ? 1 : 0);
}

/// The settings directory as stored, or "zqy" in the documents folder,
/// created with all its parents, when the stored one is missing.
ZQPath LoadConfigDir()
{
    ZQPath dir(ReadText(kOptions, "ConfigDir", ""));
    if (!dir.Exists()) {
        dir = ZQPath(ZQPath::SetPersonalDir(), kConfigDirName);
        CreateDirectoryTree(dir);
    }
    dir.MakeRealCase();
    return dir;
}

/// The key file as stored, or the default one in the settings directory.
/// The shipped key file is copied there only when no file of that name is
/// there yet: a user's own bindings are never overwritten.
ZQPath LoadKeyFileName(const ZQPath& configDir)
{
    ZQPath keyFile(ReadText(kOptions, "KeyFileName", ""));
    if (keyFile.Exists())
        return keyFile;
    keyFile = ZQPath(configDir, kKeyFile);
    if (plat::CopyFile(GetShippedKeyFile(), keyFile, plat::TRUE))
        plat::SetFileAttributes(keyFile, plat::FILE_ATTRIBUTE_NORMAL);
    return keyFile;
}

void LoadSettingsFiles()
{
    const ZQPath configDir = LoadConfigDir();
    ZQOptions::ConfigDir.Set(configDir);
    ZQPath envFile(ReadText(kOptions, "EnvFileName", ""));
    if (!envFile.Exists())
        envFile = ZQPath(configDir, kEnvFile);
    ZQOptions::EnvFileName.Set(envFile);
    ZQOptions::KeyFileName.Set(LoadKeyFileName(configDir));
}

void LoadArchiverDll()
{
    const auto whole = static_cast<plat::DWORD>(ReadInt(kOptions, "ArchiverDLL", 2));
    ZQOptions::ArchiverDLL = whole;
    if (whole & 1)
        ZQOptions::ArchiverDllMode = ZQOptions::kDllModeNone;
    else if (whole & 2)
        ZQOptions::ArchiverDllMode = ZQOptions::kDllModeAuto;
    else
        ZQOptions::ArchiverDllMode = ZQOptions::kDllModeEach;
    ZQOptions::ArchiverDllLibs = whole & ZQOptions::kDllAllLibs;
}

/// 1, 2 or 4 by the mode, plus the library bits.
plat::DWORD ComposeArchiverDll()
{
    plat::DWORD mode = 4;
    if (ZQOptions::ArchiverDllMode == ZQOptions::kDllModeNone)
        mode = 1;
    else if (ZQOptions::ArchiverDllMode == ZQOptions::kDllModeAuto)
        mode = 2;
    return mode | (ZQOptions::ArchiverDllLibs & ZQOptions::kDllAllLibs);
}

void LoadScreenOptions()
{
    ZQOptions::DirDescLong.Set(
        ZQTextWidth::PadOrCut(ReadText(kScreen, "DirDescLong", "<  ﾃﾞｨﾚｸﾄﾘ  >"), ZQOptions::kDirDescLongWidth));
    ZQOptions::DirDescShort.Set(
        ZQTextWidth::PadOrCut(ReadText(kScreen, "DirDescShort", "< Dir >"), ZQOptions::kDirDescShortWidth));
    ZQOptions::SplitHorizon = (ReadInt(kScreen, "SplitHorizon", 0) & 1) != 0;
}

void LoadTextViewerOptions()
{
    for (const Number& number : ViewerNumbers())
        number.value = ReadInt(kTextViewer, number.name, number.defaultValue);
    for (const Colour& colour : ViewerColours())
        colour.value = plat::GetProfileInt(kTextViewer, colour.name, static_cast<int>(colour.defaultValue));
}

void SaveTextViewerOptions()
{
    for (const Number& number : ViewerNumbers())
        plat::WriteProfileInt(kTextViewer, number.name, number.value);
    for (const Colour& colour : ViewerColours())
        plat::WriteProfileInt(kTextViewer, colour.name, static_cast<int>(colour.value.load()));
}

}  // namespace

void ReadSingleInstanceOption()
{
    ZQOptions::Forbid2ndInst = (ReadInt(kOptions, "Forbid2ndInst", 1) & 1) != 0;
}

void LoadOptions()
{
    ReadSingleInstanceOption();
    const int selectClose = ReadInt(kDialogs, "BtnSelClose", 2);
    ZQOptions::BtnSelCloseTree = (selectClose & 1) != 0;
    ZQOptions::BtnSelCloseInput = (selectClose & 2) != 0;
    LoadSettingsFiles();

    ZQOptions::UseCrntDirOpen = ReadInt(kOptions, "UseCrntDirOpen", 0);
    ZQOptions::AddOptionOnEdit = (ReadInt(kOptions, "AddOptionOnEdit", 1) & 2) != 0;
    for (const Switch& option : Switches())
        option.value = (ReadInt(kOptions, option.name, option.defaultValue) & 1) != 0;

    LoadScreenOptions();
    ZQOptions::EditorFullPath = ReadInt(kOptions, "EditorFullPath", 1);
    LoadArchiverDll();
    LoadTextViewerOptions();
    ZQOptions::VFolder = static_cast<plat::DWORD>(ReadInt(kOptions, "VFolder", 31)) & ZQOptions::kVFolderAll;
    for (const Text& text : Texts())
        text.value.Set(ReadText(text.section, text.name, text.defaultValue));
}

void SaveOptions()
{
    plat::WriteProfileString(kOptions, "LastVer", kProgramVersion);
    plat::WriteProfileInt(kDialogs, "BtnSelClose",
                          (ZQOptions::BtnSelCloseInput ? 2 : 0) + (ZQOptions::BtnSelCloseTree ? 1 : 0));
    plat::WriteProfileString(kOptions, "ConfigDir", ZQOptions::ConfigDir.Get());
    plat::WriteProfileString(kOptions, "EnvFileName", ZQOptions::EnvFileName.Get());
    plat::WriteProfileString(kOptions, "KeyFileName", ZQOptions::KeyFileName.Get());

    plat::WriteProfileInt(kOptions, "UseCrntDirOpen", ZQOptions::UseCrntDirOpen);
    plat::WriteProfileInt(kOptions, "AddOptionOnEdit", ZQOptions::AddOptionOnEdit ? 2 : 0);
    for (const Switch& option : Switches())
        WriteBool(kOptions, option.name, option.value);

    plat::WriteProfileString(kScreen, "DirDescLong", ZQOptions::DirDescLong.Get());
    plat::WriteProfileString(kScreen, "DirDescShort", ZQOptions::DirDescShort.Get());
    WriteBool(kScreen, "SplitHorizon", ZQOptions::SplitHorizon);
    plat::WriteProfileInt(kOptions, "EditorFullPath", ZQOptions::EditorFullPath);

    ZQOptions::ArchiverDLL = ComposeArchiverDll();
    plat::WriteProfileInt(kOptions, "ArchiverDLL", static_cast<int>(ZQOptions::ArchiverDLL.load()));
    SaveTextViewerOptions();
    plat::WriteProfileInt(kOptions, "VFolder", static_cast<int>(ZQOptions::VFolder & ZQOptions::kVFolderAll));
    for (const Text& text : Texts())
        plat::WriteProfileString(text.section, text.name, text.value.Get());
}

ZQPath GetShippedKeyFile()
{
    return ZQPath(GetModuleDir(), kShippedKeyFile);
}

void WriteExePath()
{
    plat::WriteProfileString(kRoot, "ExePath", GetModuleDir());
}
