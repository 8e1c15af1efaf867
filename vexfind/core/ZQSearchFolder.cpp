#include "vexfind/core/ZQSearchFolder.h"

#include "common/ZQPath.h"
#include "common/ZQTypedPath.h"

std::string ZQSearchFolder::FromTyped(const std::string& text, const std::string& start)
{
    return text.empty() ? start : Resolve(text, start);
}

std::string ZQSearchFolder::Resolve(const std::string& text, const std::string& base)
{
    const std::string typed = ZQTypedPath::ToProgram(text);
    ZQPath resolved(typed);
    if (resolved.IsDriveRelative()) {
        // As the system takes it: from the base when that is on the drive,
        // else from the drive's root.
        const bool onDrive = ZQPath(base).GetDriveIndex() == resolved.GetDriveIndex() && ZQPath(base).IsAbsolute();
        resolved.ResolveDriveRelative(onDrive ? base : ZQPath(resolved.GetDriveIndex()).GetText());
        return resolved.GetText();
    }
    if (typed.empty() || resolved.IsAbsolute())
        return typed;
    resolved = ZQPath(base);
    // A step that Navigate does not take (a name with a leading dot) is
    // joined as it stands.
    if (!resolved.Navigate(typed))
        resolved = ZQPath(base, typed);
    return resolved.GetText();
}
