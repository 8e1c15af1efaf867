#pragma once
// The attribute change of one command: asks for the new attributes once,
// on the first path (several targets) or on the path itself (one target),
// and gives every path those attributes: read-only, hidden, system and
// archive each cleared, set or kept, every other bit written back as it
// was. A path whose attributes cannot be set shows "属性の変更に失敗しました".

#include "operations/ExecuteParts.h"
#include "operations/ZQOptionQuestion.h"
#include "platform/WinTypes.h"

class AttributreChanger final : public ExecuteParts {
public:
    /// 4 changed, 5 the dialog was cancelled, 7 the attributes could not
    /// be read or set.
    int Execute(const ZQPath& path, bool several) override;
    /// The subdirectory check of the dialog's answer.
    bool Recurse() const override { return m_recurse; }

    /// `attributes` with each mode applied to its bit (read-only 0x01,
    /// hidden 0x02, system 0x04, archive 0x20): (0x21, {set, keep, keep,
    /// clear}) ⇒ 0x01.
    static plat::DWORD Apply(plat::DWORD attributes, const int (&modes)[ZQAttributesQuestion::kCount]);

private:
    /// Asks for the modes; false when the user cancelled.
    bool Ask(const ZQPath& path, plat::DWORD attributes, bool several);

    bool m_first = true;
    int m_modes[ZQAttributesQuestion::kCount] = {ZQAttributesQuestion::kKeep, ZQAttributesQuestion::kKeep,
                                                 ZQAttributesQuestion::kKeep, ZQAttributesQuestion::kKeep};
    bool m_recurse = false;
};
