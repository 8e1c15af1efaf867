// CMainFrame: the screen settings sheet, filled from the frame's colours,
// the options and the four views, and applied back on OK.

#include "ui/mainframe/CMainFrame.h"

#include "common/text/ZQTextWidth.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQExtColorTable.h"
#include "options/ZQOptions.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "ui/views/ZQViewColors.h"
#include "ui/dialogs/COptionScreenSheet.h"
#include "ui/dialogs/ZQScreenViewTargets.h"

namespace {

// Gives the sheet's info page the view's two fonts and its draw options; Apply sets all three on
// the view.
class InfoViewTarget final : public ZQInfoViewTarget {
public:
    explicit InfoViewTarget(CInfoView& view) : m_view(view) {}
    ZQFontSetting GetFixedFont() const override { return m_view.GetFirstFontSetting(); }
    ZQFontSetting GetProportionalFont() const override { return m_view.GetSecondFontSetting(); }
    int GetDrawOptions() const override { return m_view.GetDrawOptions(); }
    void Apply(const ZQFontSetting& fixed, const ZQFontSetting& proportional, int options) override
    {
        m_view.SetFirstFont(fixed);
        m_view.SetSecondFont(proportional);
        m_view.SetDrawOptions(options);
    }

private:
    CInfoView& m_view;
};

// The page writes into `record`, a copy of the view's, which the view
// takes with the font and the scroll bar.
class FilerViewTarget final : public ZQFilerViewTarget {
public:
    // The record is copied from the view here. The sheet edits this copy through the pointer set
    // in OnScreenSettings, and only Apply hands it back to the view.
    explicit FilerViewTarget(CFilerView& view) : record(view.GetDisplayRecord()), m_view(view) {}
    ZQFontSetting GetFont() const override { return m_view.GetFirstFontSetting(); }
    bool IsScrollBarAtBottom() const override { return m_view.IsHorizontalScroll(); }
    void Apply(const ZQFontSetting& font, bool scrollBarAtBottom) override
    {
        m_view.SetFirstFont(font);
        m_view.SetHorizontalScroll(scrollBarAtBottom);
        m_view.SetDisplayRecord(record);
    }

    FileInfoColumns record;

private:
    CFilerView& m_view;
};

// The page's colour order against the frame's.
constexpr ZQFrameColor kFrameColorOf[CScrOptCommonPage::kColorCount] = {
    kColorNormal, kColorInfo, kColorBack, kColorDir, kColorHidden, kColorReadOnly, kColorSystem, kColorVirtual,
};

}  // namespace

void CMainFrame::OnScreenSettings()
{
    COptionScreenSheet sheet(m_stacked);
    CScrOptCommonPage& common = sheet.common;
    // Page colour i is frame colour kFrameColorOf[i]; OK writes them back through the same
    // mapping.
    for (int i = 0; i < CScrOptCommonPage::kColorCount; ++i)
        common.colors[i] = m_settings.colors[kFrameColorOf[i]];
    // The page edits a local copy of the extension colour table through a pointer, so the copy
    // must outlive DoModal; it is applied only on OK.
    ZQExtColorTable extColors = GetExtColorTable();
    common.extColors = &extColors;
    // Columns, not bytes: a notation may hold wide characters.
    common.longNotation = ZQTextWidth::PadOrCut(ZQOptions::DirDescLong.Get(), ZQOptions::kDirDescLongWidth - 1);
    // The page sees each notation one column narrower than the stored width; on OK, each is padded
    // or cut back to the full width.
    common.shortNotation = ZQTextWidth::PadOrCut(ZQOptions::DirDescShort.Get(), ZQOptions::kDirDescShortWidth - 1);
    // Radio 0 stands for SplitHorizon being set, radio 1 for it being clear.
    common.splitRadio = ZQOptions::SplitHorizon ? 0 : 1;
    // The targets live in this function and are handed to the sheet as raw pointers. A pane
    // without a view leaves its page's pointer unset.
    std::unique_ptr<InfoViewTarget> infoTargets[2];
    std::unique_ptr<FilerViewTarget> filerTargets[2];
    for (int pane = 0; pane < 2; ++pane) {
        if (m_infoViews[pane]) {
            infoTargets[pane] = std::make_unique<InfoViewTarget>(*m_infoViews[pane]);
            sheet.info[pane].view = infoTargets[pane].get();
        }
        if (m_views[pane]) {
            filerTargets[pane] = std::make_unique<FilerViewTarget>(*m_views[pane]);
            sheet.view[pane].view = filerTargets[pane].get();
            sheet.view[pane].record = &filerTargets[pane]->record;
        }
    }
    // Only OK writes the colours, the extension table, the split and the notations back.
    if (sheet.DoModal() == IDOK) {
        for (int i = 0; i < CScrOptCommonPage::kColorCount; ++i)
            m_settings.colors[kFrameColorOf[i]] = common.colors[i];
        // The frame's colours are pushed to the views before the extension table is set.
        ApplyColors();
        SetExtColorTable(extColors);
        ZQOptions::SplitHorizon = common.splitRadio == 0;
        ZQOptions::DirDescLong.Set(ZQTextWidth::PadOrCut(common.longNotation, ZQOptions::kDirDescLongWidth));
        ZQOptions::DirDescShort.Set(ZQTextWidth::PadOrCut(common.shortNotation, ZQOptions::kDirDescShortWidth));
    }
    // The views and the frame take the settings again whatever the
    // sheet's answer.
    ScreenSettingsChanged.Emit();
}

void CMainFrame::ApplyColors()
{
    // kColorInfo reaches only the info views, which take the back, info, normal and directory
    // colours in that order; the file views get every colour except info.
    const auto& colors = m_settings.colors;
    ZQViewColors viewColors;
    viewColors.normal = colors[kColorNormal];
    viewColors.back = colors[kColorBack];
    viewColors.directory = colors[kColorDir];
    viewColors.hidden = colors[kColorHidden];
    viewColors.readOnly = colors[kColorReadOnly];
    viewColors.system = colors[kColorSystem];
    viewColors.virtualBack = colors[kColorVirtual];
    for (int pane = 0; pane < 2; ++pane) {
        if (m_views[pane])
            m_views[pane]->SetColors(viewColors);
        if (m_infoViews[pane])
            m_infoViews[pane]->SetColors(colors[kColorBack], colors[kColorInfo], colors[kColorNormal],
                                         colors[kColorDir]);
    }
}
