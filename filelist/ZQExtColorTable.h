#pragma once
// Text colours the user gave to file extensions. A table maps extensions
// (the text after an item's extension dot, lower-cased; "" for items
// without one, directories included) to COLORREF colours (0x00BBGGRR).
// Matching ignores ASCII case only: "TXT" colours readme.txt and
// README.TXT, while full-width letters stay as they are.
//
// The table is a value type: the colour settings dialog edits a copy and
// hands it back with SetExtColorTable. The process-wide table, which the
// file lists colour their items from, is loaded from and saved to a
// registry key with one REG_DWORD value per extension; the calls on it are
// thread-safe, since folders are read on other threads than the one that
// edits the colours.

#include <cstdint>
#include <map>
#include <string>

class ZQFileItem;

class ZQExtColorTable {
public:
    using Colors = std::map<std::string, std::uint32_t>;

    /// Enters or replaces the extension's colour; always true.
    bool SetExtColor(const std::string& extension, std::uint32_t color);
    /// False when the extension has no colour.
    bool RemoveExtColor(const std::string& extension);
    /// The extension's colour; false when it has none.
    bool GetExtColor(const std::string& extension, std::uint32_t& color) const;

    bool IsEmpty() const { return m_colors.empty(); }
    /// Extension (lower case) to colour, in byte order of the extensions.
    const Colors& GetColors() const { return m_colors; }

    /// Gives the item its extension's colour and sets its colour flag, or
    /// clears the flag (keeping the colour value) when there is none.
    void ApplyItemColor(ZQFileItem& item) const;

private:
    Colors m_colors;
};

/// Replaces the process-wide table by the values of the registry key
/// `keyPath` under HKEY_CURRENT_USER, creating the key when it is missing;
/// the value names are lower-cased and the first four data bytes of any
/// value type taken as the colour. False, with an empty table, when the key
/// cannot be opened or created; false, keeping what was read, when the
/// values cannot all be read.
bool LoadExtColors(const std::string& keyPath);
/// Rewrites the key `keyPath` from the process-wide table: the key is
/// deleted and created again, so extensions removed from the table go too.
/// False when the key cannot be created or a value not be written.
bool SaveExtColors(const std::string& keyPath);

/// A copy of the process-wide table.
ZQExtColorTable GetExtColorTable();
/// Replaces the process-wide table.
void SetExtColorTable(const ZQExtColorTable& table);
/// ZQExtColorTable::ApplyItemColor with the process-wide table.
void ApplyItemColor(ZQFileItem& item);
