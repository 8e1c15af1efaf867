#include "options/ZQOptions.h"

#include "common/ZQFileUtil.h"
#include "common/ZQVersion.h"
#include "common/text/ZQTextWidth.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <array>
#include <map>
#include <vector>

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

/// A value as the store holds it: its type and bytes; REG_NONE when it
/// is not there.
struct StoredValue {
    plat::DWORD type = plat::REG_NONE;
    std::string data;
    bool operator==(const StoredValue&) const = default;
};

StoredValue DwordValue(int value)
{
    return {plat::REG_DWORD, plat::RegDwordBytes(static_cast<plat::DWORD>(value))};
}

StoredValue FlagValue(bool value)
{
    return DwordValue(value ? 1 : 0);
}

StoredValue TextValue(std::string text)
{
    return {plat::REG_SZ, std::move(text)};
}

std::string StoredKey(const char* section, const char* name)
{
    return std::string(section) + '\\' + name;
}

StoredValue ReadStoredNow(const char* section, const char* name)
{
    StoredValue stored;
    if (!plat::GetProfileValue(section, name, &stored.type, &stored.data))
        return {};
    return stored;
}

// What the running load read of each value, by section and name: a value
// and what is noted of it for SaveOptions come from one read, even while
// another program saves meanwhile.
std::map<std::string, StoredValue> g_loading;

const StoredValue& ReadStored(const char* section, const char* name)
{
    const std::string key = StoredKey(section, name);
    const auto found = g_loading.find(key);
    return found != g_loading.end() ? found->second : g_loading[key] = ReadStoredNow(section, name);
}

/// The number stored, as the profile calls read one.
int ReadInt(const char* section, const char* name, int defaultValue)
{
    const StoredValue& stored = ReadStored(section, name);
    if (stored.type != plat::REG_DWORD || stored.data.size() != 4)
        return defaultValue;
    return static_cast<int>(plat::RegDwordFromBytes(stored.data));
}

/// The text stored, as the profile calls read one.
std::string ReadText(const char* section, const char* name, const char* defaultValue)
{
    const StoredValue& stored = ReadStored(section, name);
    return stored.type == plat::REG_SZ || stored.type == plat::REG_EXPAND_SZ ? stored.data : defaultValue;
}

/// One value as SaveOptions writes it.
struct Written {
    const char* section;
    const char* name;
    StoredValue value;
};

/// What the store held of a value when this program last read or wrote
/// it, and the form the program then held: a value the program has not
/// changed since is not written over what another program may have put
/// there meanwhile.
struct Known {
    StoredValue stored;
    StoredValue held;
};
std::map<std::string, Known> g_known;  // by section and name; user-interface thread only

/// The settings directory as stored, or "zqy" in the documents folder,
/// created with all its parents, when the stored one is missing (or is no
/// folder: nothing could be kept in it).
ZQPath LoadConfigDir()
{
    ZQPath dir(ReadText(kOptions, "ConfigDir", ""));
    if (!dir.IsDirectory()) {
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
        colour.value = static_cast<plat::DWORD>(ReadInt(kTextViewer, colour.name, static_cast<int>(colour.defaultValue)));
}

void LoadSingleInstanceOption()
{
    ZQOptions::Forbid2ndInst = (ReadInt(kOptions, "Forbid2ndInst", 1) & 1) != 0;
}

/// Every value SaveOptions writes (not "ExePath"), in the order it writes
/// them, in the form it writes them.
std::vector<Written> WrittenValues()
{
    using O = ZQOptions;
    std::vector<Written> values = {
        {kOptions, "LastVer", TextValue(kProgramVersion)},
        {kDialogs, "BtnSelClose", DwordValue((O::BtnSelCloseInput ? 2 : 0) + (O::BtnSelCloseTree ? 1 : 0))},
        {kOptions, "ConfigDir", TextValue(O::ConfigDir.Get().GetText())},
        {kOptions, "EnvFileName", TextValue(O::EnvFileName.Get().GetText())},
        {kOptions, "KeyFileName", TextValue(O::KeyFileName.Get().GetText())},
        {kOptions, "UseCrntDirOpen", DwordValue(O::UseCrntDirOpen)},
        {kOptions, "AddOptionOnEdit", DwordValue(O::AddOptionOnEdit ? 2 : 0)},
    };
    for (const Switch& option : Switches())
        values.push_back({kOptions, option.name, FlagValue(option.value)});
    values.push_back({kScreen, "DirDescLong", TextValue(O::DirDescLong.Get())});
    values.push_back({kScreen, "DirDescShort", TextValue(O::DirDescShort.Get())});
    values.push_back({kScreen, "SplitHorizon", FlagValue(O::SplitHorizon)});
    values.push_back({kOptions, "EditorFullPath", DwordValue(O::EditorFullPath)});
    values.push_back({kOptions, "ArchiverDLL", DwordValue(static_cast<int>(ComposeArchiverDll()))});
    for (const Number& number : ViewerNumbers())
        values.push_back({kTextViewer, number.name, DwordValue(number.value)});
    for (const Colour& colour : ViewerColours())
        values.push_back({kTextViewer, colour.name, DwordValue(static_cast<int>(colour.value.load()))});
    values.push_back({kOptions, "VFolder", DwordValue(static_cast<int>(O::VFolder & O::kVFolderAll))});
    for (const Text& text : Texts())
        values.push_back({text.section, text.name, TextValue(text.value.Get())});
    return values;
}

}  // namespace

void ReadSingleInstanceOption()
{
    g_loading.clear();
    LoadSingleInstanceOption();
    g_loading.clear();
}

void LoadOptions()
{
    g_loading.clear();
    LoadSingleInstanceOption();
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
    for (const Written& value : WrittenValues())
        g_known[StoredKey(value.section, value.name)] = {ReadStored(value.section, value.name), value.value};
    g_loading.clear();
}

void SaveOptions()
{
    ZQOptions::ArchiverDLL = ComposeArchiverDll();
    for (const Written& value : WrittenValues()) {
        Known& known = g_known[StoredKey(value.section, value.name)];
        // A value read in another form than the program keeps it (missing,
        // or stored otherwise) is settled too, unless another program has
        // written it since.
        const bool changedHere = value.value != known.held;
        const bool settles = value.value != known.stored && ReadStoredNow(value.section, value.name) == known.stored;
        if (!changedHere && !settles)
            continue;
        if (plat::WriteProfileValue(value.section, value.name, value.value.type, value.value.data))
            known = {value.value, value.value};
    }
}

ZQPath GetShippedKeyFile()
{
    return ZQPath(GetModuleDir(), kShippedKeyFile);
}

void WriteExePath()
{
    plat::WriteProfileString(kRoot, "ExePath", GetModuleDir());
}
