#pragma once
// What the main window keeps in the registry store between runs: its
// placement, the splitters' shares, the drive bars' arrangement (section
// "Window") and the eight display colours (section "Options\Screen",
// COLORREF 0x00BBGGRR). Load fills every value, a missing one with its
// default; Save writes them all.

#include "platform/WinTypes.h"

#include <array>

/// The eight display colours, in the frame's order.
enum ZQFrameColor : int {
    kColorNormal,
    kColorBack,
    kColorDir,
    kColorHidden,
    kColorReadOnly,
    kColorSystem,
    kColorVirtual,
    kColorInfo,
    kFrameColorCount
};

struct ZQWindowPlacement {
    int flags = 3;
    int showCmd = 5;
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    /// The restored window's rectangle; empty when none was stored.
    int left = 0, top = 0, right = 0, bottom = 0;

    bool HasNormalRect() const { return right > left && bottom > top; }
    /// The placement says the window is to come up maximised: shown
    /// maximised, or minimised from a maximised state.
    bool IsMaximized() const;
};

struct ZQMainFrameSettings {
    static constexpr int kShowMaximized = 3;
    static constexpr int kShowMinimized = 2;
    static constexpr int kRestoreToMaximized = 2;

    /// The information area: column width when stacked, row height when
    /// side by side (pixels).
    int splitPos = 80;
    /// Shares of the first information view and the first file area, in
    /// 1/10000 of the split length.
    int infoPercent = 5000;
    int viewPercent = 5000;
    /// Each drive bar on its own row.
    bool reBarBreak = true;
    /// The first drive bar's width in 1/10000 of the frame's client width.
    int reBarPercent = 5000;
    ZQWindowPlacement placement;
    std::array<plat::DWORD, kFrameColorCount> colors{};

    static std::array<plat::DWORD, kFrameColorCount> DefaultColors();

    void Load();
    void SaveWindow() const;
    void SaveColors() const;
};
