#pragma once
// The system's font dialog for one font setting. User-interface thread only.

#include "options/ZQFontSetting.h"

class QWidget;

/// Shows the font dialog over `parent` starting from `setting`: installed
/// fonts only, with `fixedPitchOnly` fixed-pitch fonts only. The record's
/// height is shown as a point size of `parent`'s screen; on OK the record
/// takes the face, weight, italic and size chosen, the size as the
/// character height that shows it there, so the next opening shows the
/// same size. IDOK or IDCANCEL.
int ChooseFontDialog(ZQFontSetting& setting, bool fixedPitchOnly, QWidget* parent = nullptr);
