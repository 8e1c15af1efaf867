#pragma once
// A keyboard accelerator table: the records of the key file, each binding
// a Windows virtual-key code with its modifier flags to a command id.
// Looked up in record order, so an earlier binding of a key beats a later
// one. Immutable once made; any thread may read it.

#include "common/KeyBind.h"
#include "common/ZQWinConstants.h"
#include "platform/WinTypes.h"

#include <vector>

class ZQAccelTable {
public:
    explicit ZQAccelTable(std::vector<ZQAccel> records) : m_records(std::move(records)) {}

    const std::vector<ZQAccel>& GetRecords() const { return m_records; }

    /// The command of the first record for virtual key `key` with exactly
    /// the modifiers `modifiers` (FSHIFT, FCONTROL, FALT); 0 when none.
    plat::WORD Translate(plat::WORD key, plat::BYTE modifiers) const;

private:
    std::vector<ZQAccel> m_records;
};
