#pragma once
// Shows a text whose columns are padded for a fixed-pitch font (the drive
// report, the About box's report) in such a font, each line whole: the
// fixed-pitch font the settings name (the text viewer's), else the
// system's, with the edit asking for room for the longest line and every
// line, as far as the screen allows. User-interface thread only.

#include <QFont>

class QPlainTextEdit;

/// The settings' fixed-pitch font at the size of `base`; the system's
/// fixed font at that size when the settings' one does not keep half-width
/// characters one cell and full-width ones two cells wide here.
QFont FixedPitchFont(const QFont& base);

/// Puts `edit` in FixedPitchFont of its own font, without wrapping lines,
/// with tab stops every eight characters, and sizes it for its text.
void ShowFixedPitch(QPlainTextEdit& edit);
