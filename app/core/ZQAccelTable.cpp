/*
 * Translate scans the records in order and stops at the first match. A record matches only when it
 * carries FVIRTKEY and has the same key and the same Shift, Ctrl and Alt bits.
 */
#include "app/core/ZQAccelTable.h"

plat::WORD ZQAccelTable::Translate(plat::WORD key, plat::BYTE modifiers) const
{
    constexpr plat::BYTE kModifiers = FSHIFT | FCONTROL | FALT;
    for (const ZQAccel& record : m_records)
        if ((record.fVirt & FVIRTKEY) && record.key == key && (record.fVirt & kModifiers) == (modifiers & kModifiers))
            return record.cmd;
    return 0;
}
