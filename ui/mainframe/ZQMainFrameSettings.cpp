/*
 * Reads and writes the main window's stored values through the platform profile calls: Load fills
 * every field from section "Window" or "Options\Screen", SaveWindow writes the placement, split
 * and drive-bar values back, and SaveColors writes the colours. The ten placement integers are
 * walked through one table of entry names and member pointers, so reading and writing use the same
 * names and order; the colours use a name table indexed by the colour enum.
 */
#include "ui/mainframe/ZQMainFrameSettings.h"

#include "platform/Profile.h"

namespace {

constexpr char kWindow[] = "Window";
constexpr char kScreen[] = "Options\\Screen";

// Load and SaveColors index this by colour, so it needs one name per colour, in the enum's order.
constexpr const char* kColorNames[kFrameColorCount] = {
    "ColorNormal", "ColorBack", "ColorDir", "ColorHidden", "ColorReadOnly", "ColorSystem", "ColorVirtual", "ColorInfo",
};

// Reads from section "Window" only; the colours go through their own calls.
int ReadInt(const char* entry, int defaultValue)
{
    return static_cast<int>(plat::GetProfileInt(kWindow, entry, defaultValue));
}

struct PlacementField {
    const char* name;
    int ZQWindowPlacement::*field;
};

// Load and SaveWindow both walk this table, so a placement field added as one row here is both
// read and written under the same entry name.
constexpr PlacementField kPlacementFields[] = {
    {"flags", &ZQWindowPlacement::flags},
    {"showCmd", &ZQWindowPlacement::showCmd},
    {"ptMinPos.x", &ZQWindowPlacement::minX},
    {"ptMinPos.y", &ZQWindowPlacement::minY},
    {"ptMaxPos.x", &ZQWindowPlacement::maxX},
    {"ptMaxPos.y", &ZQWindowPlacement::maxY},
    {"rcNormalPos.left", &ZQWindowPlacement::left},
    {"rcNormalPos.top", &ZQWindowPlacement::top},
    {"rcNormalPos.right", &ZQWindowPlacement::right},
    {"rcNormalPos.bottom", &ZQWindowPlacement::bottom},
};

}  // namespace

bool ZQWindowPlacement::IsMaximized() const
{
    if (showCmd == ZQMainFrameSettings::kShowMaximized)
        return true;
    // A minimised window still counts as maximised when the restore flag is set: showCmd 2 with
    // flags 3 gives 3 & 2, true; with flags 1 it gives false.
    return showCmd == ZQMainFrameSettings::kShowMinimized && (flags & ZQMainFrameSettings::kRestoreToMaximized);
}

std::array<plat::DWORD, kFrameColorCount> ZQMainFrameSettings::DefaultColors()
{
    std::array<plat::DWORD, kFrameColorCount> colors{};
    colors[kColorNormal] = 0xFFFF;
    colors[kColorBack] = 0x800000;
    colors[kColorDir] = 0xFFFF00;
    colors[kColorHidden] = 0xFF0000;
    colors[kColorReadOnly] = 0xFF00;
    colors[kColorSystem] = 0xFF00FF;
    colors[kColorVirtual] = 0;
    colors[kColorInfo] = 0xFFFFFF;
    return colors;
}

void ZQMainFrameSettings::Load()
{
    // These defaults match the struct's initialisers; since Load overwrites every field, the
    // values here decide what a missing entry yields.
    splitPos = ReadInt("SplitPos", 80);
    infoPercent = ReadInt("InfoPercent", 5000);
    viewPercent = ReadInt("ViewPercent", 5000);
    // Any stored non-zero value counts as true; SaveWindow writes back only 1 or 0.
    reBarBreak = ReadInt("ReBarBreak", 1) != 0;
    reBarPercent = ReadInt("ReBarPercent", 5000);
    // A default-built placement supplies each missing entry, so an empty store gives showCmd 5 and
    // an empty normal rectangle.
    const ZQWindowPlacement defaults;
    for (const PlacementField& field : kPlacementFields)
        placement.*field.field = ReadInt(field.name, defaults.*field.field);
    // Colours are unsigned in memory but stored as int, so the default and the result are cast
    // each way.
    const auto defaultColors = DefaultColors();
    for (int i = 0; i < kFrameColorCount; ++i)
        colors[i] = plat::GetProfileInt(kScreen, kColorNames[i], static_cast<int>(defaultColors[i]));
}

void ZQMainFrameSettings::SaveWindow() const
{
    for (const PlacementField& field : kPlacementFields)
        plat::WriteProfileInt(kWindow, field.name, placement.*field.field);
    plat::WriteProfileInt(kWindow, "ReBarBreak", reBarBreak ? 1 : 0);
    plat::WriteProfileInt(kWindow, "ReBarPercent", reBarPercent);
    plat::WriteProfileInt(kWindow, "SplitPos", splitPos);
    plat::WriteProfileInt(kWindow, "ViewPercent", viewPercent);
    plat::WriteProfileInt(kWindow, "InfoPercent", infoPercent);
}

void ZQMainFrameSettings::SaveColors() const
{
    // Only this method writes the colours; SaveWindow leaves them untouched.
    for (int i = 0; i < kFrameColorCount; ++i)
        plat::WriteProfileInt(kScreen, kColorNames[i], static_cast<int>(colors[i]));
}
