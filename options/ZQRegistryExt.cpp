/*
 * Reads and writes one extension's viewing and editing record in the profile section
 * "Extension\<name>" through the plat profile calls. Load checks for the "KillByShift" marker
 * first, then fills every field, falling back to the defaults of a freshly built record. Save
 * writes every field back and caps the further programs at kMaxOtherApps. SaveAs renames the
 * record before saving. ConfirmRegister asks the user once, fills in the viewer and editor choices
 * and saves.
 */
#include "options/ZQRegistryExt.h"

#include "common/ZQAssociation.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kSection[] = "Extension\\";

// Section("TXT") gives "Extension\TXT"; callers pass the name from NameOf, so files without an
// extension get their own section.
std::string Section(const std::string& name)
{
    return kSection + name;
}

// "App%2d": the numbers 0-9 with a blank before them.
std::string AppEntry(int index)
{
    char entry[16];
    std::snprintf(entry, sizeof entry, "App%2d", index);
    return entry;
}

int ReadInt(const std::string& section, const char* entry, int defaultValue)
{
    return static_cast<int>(plat::GetProfileInt(section, entry, defaultValue));
}

}  // namespace

std::string ZQRegistryExt::NameOf(const std::string& extension)
{
    return extension.empty() ? kNoExtension : extension;
}

bool ZQRegistryExt::Load(const std::string& ext)
{
    extension = NameOf(ext);
    const std::string section = Section(extension);
    // A record counts as present only when it has "KillByShift". Without it the whole section is
    // deleted, so a partly written record does not linger, and the other fields keep their current
    // values.
    if (ReadInt(section, "KillByShift", -1) == -1) {
        plat::DeleteProfileSection(section);
        killByShift = 1;
        return false;
    }
    // Defaults come from a default-constructed record, so an entry missing from the store gets the
    // initial value the class declares, not whatever this object held before.
    const ZQRegistryExt fresh;
    selectViewer = ReadInt(section, "SelectViewer", -1);
    // Without "SelectViewer", the flag "InExViewer" decides instead: non-zero maps to kOwnProgram,
    // zero or missing maps to kStandard.
    if (selectViewer == -1)
        selectViewer = ReadInt(section, "InExViewer", 0) != 0 ? kOwnProgram : kStandard;
    viewerTab = ReadInt(section, "ViewerTab", fresh.viewerTab);
    viewer = plat::GetProfileString(section, "Viewer");
    viewerOptions = plat::GetProfileString(section, "ViewerOpt");
    killByShift = ReadInt(section, "KillByShift", fresh.killByShift);
    forceKill = ReadInt(section, "ForceKill", fresh.forceKill);
    selectEditor = ReadInt(section, "SelectEditor", fresh.selectEditor);
    editor = plat::GetProfileString(section, "Editor");
    editorOptions = plat::GetProfileString(section, "EditorOpt");
    addOptOnEdit = ReadInt(section, "AddOptOnEdit", fresh.addOptOnEdit);
    // A count edited by hand must not reach past the record's room.
    const int count = std::clamp(ReadInt(section, "nOtherApp", 0), 0, kMaxOtherApps);
    otherApps.clear();
    for (int i = 0; i < count; ++i)
        otherApps.push_back(plat::GetProfileString(section, AppEntry(i)));
    return true;
}

bool ZQRegistryExt::Save() const
{
    if (extension.empty())
        return false;
    const std::string section = Section(extension);
    plat::WriteProfileInt(section, "SelectViewer", selectViewer);
    plat::WriteProfileString(section, "Viewer", viewer);
    plat::WriteProfileString(section, "ViewerOpt", viewerOptions);
    plat::WriteProfileInt(section, "ViewerTab", viewerTab);
    plat::WriteProfileInt(section, "KillByShift", killByShift);
    plat::WriteProfileInt(section, "ForceKill", forceKill);
    plat::WriteProfileInt(section, "SelectEditor", selectEditor);
    plat::WriteProfileString(section, "Editor", editor);
    plat::WriteProfileString(section, "EditorOpt", editorOptions);
    plat::WriteProfileInt(section, "AddOptOnEdit", addOptOnEdit);
    // At most kMaxOtherApps entries are written. Entries left from an earlier, longer list are not
    // deleted, but Load never reads past "nOtherApp".
    const int count = std::min(static_cast<int>(otherApps.size()), kMaxOtherApps);
    plat::WriteProfileInt(section, "nOtherApp", count);
    for (int i = 0; i < count; ++i)
        plat::WriteProfileString(section, AppEntry(i), otherApps[static_cast<std::size_t>(i)]);
    return true;
}

bool ZQRegistryExt::SaveAs(const std::string& ext)
{
    extension = NameOf(ext);
    return Save();
}

int ZQRegistryExt::ConfirmRegister()
{
    const std::string text = "zq/yに拡張子\"" + extension +
                             "\"を登録します\n\n(詳細は、設定(G)→拡張子の設定(X)で設定し直してください)";
    const int answer = ZQUi().MessageBox(text, "未登録の拡張子", MB_ICONQUESTION | MB_YESNOCANCEL).id;
    // On IDNO or IDCANCEL the record is neither changed nor saved, and the answer goes back to the
    // caller as it is.
    if (answer != IDYES)
        return answer;
    const bool plainText = ZQCaseFold::Equal(extension, "TXT") || ZQCaseFold::Equal(extension, "LOG");
    // TXT and LOG always get the standard viewer and editor. Other extensions get the association
    // only when FindAssociatedExecutable returns a non-empty name.
    if (!plainText && !FindAssociatedExecutable(extension).empty()) {
        selectViewer = kAssociation;
        selectEditor = kAssociation;
        // Only the association branch turns off closing by Shift and forced closing; the standard
        // branch keeps the record's current values for both.
        killByShift = 0;
        forceKill = 0;
    } else {
        selectViewer = kStandard;
        selectEditor = kStandard;
    }
    Save();
    return IDYES;
}
