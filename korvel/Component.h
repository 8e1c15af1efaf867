#pragma once
// korvel, the XML settings component: one XML document in memory, loaded
// from and saved to a file, its elements addressed by paths (Path.h).
// Every XML settings file of the file manager goes through it.
//
// What the whole component shares: whether documents can be created at
// all (the start-up check asks; tests refuse it to see the callers cope),
// the decoder for files that are not UTF-8, the text about the component
// for the About box, and the calling thread's last error text. Failures
// are answers (false, none), never exceptions.

#include <string>
#include <string_view>

namespace korvel {

/// Whether Document::Create can make documents.
bool CanCreateDocument();
/// While `refused`, Document::Create answers null, as when the component
/// is missing. For the start-up check's tests and the callers' tests.
void SetCreationRefused(bool refused);

/// Turns the bytes of a file that is not UTF-8 (Shift_JIS, as CP932)
/// into UTF-8; it must not fail.
using LegacyDecoder = std::string (*)(std::string_view bytes);
/// Installs the decoder (null: none). Without one, a file that declares
/// Shift_JIS or is not valid UTF-8 cannot be read. Any thread.
void SetLegacyDecoder(LegacyDecoder decoder);
LegacyDecoder GetLegacyDecoder();

/// "korvel 1.0 (pugixml 1.13)": what the About box shows.
std::string GetInformation();

/// Why the last failed operation on this thread failed (a path that could
/// not be read, a file that could not be loaded or saved).
const std::string& GetLastErrorText();

}  // namespace korvel
