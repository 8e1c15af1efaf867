#pragma once
// The key file and the table of every bindable key combination. The key
// file is a 6-byte header ("zq000" and a NUL) followed by 6-byte records in
// the system's accelerator layout: flags, one padding byte, the 16-bit
// virtual key and the 16-bit command, little-endian. This is the one reader
// and writer of that format: the configuration program fills its table
// with Load and writes it with Save, the file manager turns the records
// into its accelerator table with ReadRecords, and the build writes the
// shipped default key file with Save. Both programs judge a file alike
// (CheckRecords), so neither takes as good what the other calls broken.
//
// Commands are named by their texts in the key-binding list of the command
// table: the vocabulary of the key list, the key-binding dialog and the
// configuration program's bus methods.
//
// A value type; one object must not be used from two threads at once.
// Paths are in program grammar.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One record of the key file: the system's accelerator record.
struct ZQAccel {
    /// 0x01 virtual key (always set), 0x04 Shift, 0x08 Ctrl, 0x10 Alt.
    plat::BYTE fVirt = 0;
    plat::WORD key = 0;
    plat::WORD cmd = 0;
    bool operator==(const ZQAccel&) const = default;
};

/// One row of the table: a key combination, its command and the key's name.
struct KeyBindEntry {
    plat::BYTE flags = 0;
    plat::WORD key = 0;
    plat::WORD command = 0;
    std::string keyName;
};

/// A key that can be bound, with the name the key lists show.
struct KeyBindKey {
    std::string_view name;
    plat::WORD key = 0;
};

class KeyBind {
public:
    static constexpr char kHeader[] = "zq000";
    static constexpr std::size_t kHeaderSize = 6;
    static constexpr std::size_t kRecordSize = 6;
    static constexpr plat::BYTE kVirtKey = 0x01;
    static constexpr plat::BYTE kShift = 0x04;
    static constexpr plat::BYTE kControl = 0x08;
    static constexpr plat::BYTE kAlt = 0x10;
    /// "(未割り当て)": the key runs nothing.
    static constexpr plat::WORD kUnassigned = 32970;
    /// The Enter key's own command: plain, Shift, Ctrl and Ctrl+Shift Enter
    /// always run it, whatever a file says.
    static constexpr plat::WORD kEnterCommand = 33004;
    static constexpr plat::WORD kReturnKey = 0x0D;

    /// What reading a key file found.
    enum class FileState { kRead, kMissing, kUnreadable, kBroken };

    KeyBind() = default;
    virtual ~KeyBind() = default;
    KeyBind(const KeyBind&) = default;
    KeyBind& operator=(const KeyBind&) = default;

    /// Every bindable combination, unassigned: each base key plain, with
    /// Ctrl, with Shift and with Ctrl+Shift (the numeric pad plain and with
    /// Ctrl only), then Alt with BackSpace, RETURN and the four arrows.
    /// 334 entries.
    void Init();

    /// Sets the commands of the entries the file's records name (the first
    /// entry of the same flags and key; a later record for the same key
    /// wins), except that the RETURN entries other than Alt+RETURN keep
    /// kEnterCommand. Records without an entry are ignored; entries
    /// without a record keep their command. False, silently, when the file
    /// cannot be read; false after a message when CheckRecords finds it
    /// broken ("バージョンが異なるため正確に読み込めません" when its header
    /// is not "zq000"), and the table is then unchanged.
    bool Load(const std::string& path);
    /// Load, telling what it found.
    FileState Read(const std::string& path);

    /// Writes the header and one record per entry in table order (padding
    /// 0), as plat rewrites a settings file (WriteSettingsFile); false, with
    /// the last error set, when it could not be written. A broken file
    /// there (CheckRecords) is kept first (plat::KeepCopy), and stays
    /// untouched when it cannot be.
    bool Save(const std::string& path) const;

    const std::vector<KeyBindEntry>& GetEntries() const { return m_entries; }
    std::vector<KeyBindEntry>& GetEntries() { return m_entries; }
    /// The first entry of `flags` and `key`; null when the table has none.
    KeyBindEntry* Find(plat::BYTE flags, plat::WORD key);
    const KeyBindEntry* Find(plat::BYTE flags, plat::WORD key) const;
    /// The first entry whose flags give the shift code `shift` (ShiftCode)
    /// and whose key is `key`; null when the table has none, also for
    /// values outside the codes and keys there are.
    const KeyBindEntry* FindByShiftCode(int shift, int key) const;
    /// The last entry in table order bound to `command`; null for none.
    const KeyBindEntry* FindLastBoundTo(plat::WORD command) const;

    /// The keys no table may leave unassigned, or the file manager could
    /// not even be left: Ctrl+Q, the four arrow keys and Enter. The names
    /// of those this table leaves unassigned ("Ctrl+Q", "↑", "RETURN"), in
    /// that order; empty when every one is bound.
    std::vector<std::string> UnboundEssentialKeys() const;
    /// Binds Enter, plain and with Shift, Ctrl or both, to kEnterCommand,
    /// as a load does for every such key a file names.
    void BindEnterKeys();

    // The readable key list.

    /// False for the RETURN entries other than Alt+RETURN: they always open
    /// the cursor item, so neither the key list nor the key-binding dialog
    /// shows them.
    static bool IsListed(const KeyBindEntry& entry)
    {
        return entry.key != kReturnKey || entry.flags == (kVirtKey | kAlt);
    }
    /// The list's name in the folder it is written to.
    static constexpr char kKeyListName[] = "zqy_key.txt";
    /// The list: a title, then one line per entry in table order (the
    /// RETURN entries other than Alt+RETURN, which always open the cursor
    /// item, left out): the modifiers and the key's name padded or cut to
    /// 32 display columns, then the command's text, "-" for none.
    std::string KeyListText() const;
    /// Writes KeyListText as kKeyListName into `folder`, replacing the file
    /// whole; its path, or "" when it could not be written.
    std::string WriteKeyList(const std::string& folder) const;

    // Commands and modifiers.

    /// The text of `command` in the key-binding list: "(未割り当て)" for
    /// kUnassigned, "" for a command the list does not offer.
    static std::string GetCommandText(plat::WORD command);
    /// The command whose key-binding list text is `text`; 0 for none.
    static plat::WORD GetCommandId(std::string_view text);
    /// The shift code of a record's flags, as the bus methods and the
    /// automation events give keys: 1 Shift, 2 Ctrl, 4 Alt, added.
    static int ShiftCode(plat::BYTE flags) { return (flags >> 2) & 7; }

    // The file format.

    /// The whole records after the 6-byte header of a key file's bytes, in
    /// order; a shorter tail (and a file shorter than the header) adds
    /// none. The header is not checked.
    static std::vector<ZQAccel> ParseRecords(std::string_view bytes);
    /// The header text up to its first NUL: "zq000" for a key file.
    static std::string HeaderText(std::string_view bytes);
    /// The bytes of a key file holding `records`, padding bytes 0.
    static std::string FormatFile(std::span<const ZQAccel> records);
    /// Larger than any key file: a table's file is 2010 bytes.
    static constexpr std::uint64_t kMaxFileSize = 64 * 1024;
    /// How both programs judge a key file's bytes. kBroken, with no
    /// records, when no table can be trusted from them: the header is not
    /// "zq000"; the length is not the header plus whole records (cut inside
    /// a record); there is no record, or the records follow the table
    /// order entry by entry but end before the table does (every file the
    /// programs write holds one record per entry, so it was cut on a record
    /// boundary); or a record names no known key (a base key, flags of the
    /// virtual-key bit with any of Shift, Ctrl and Alt) or no command of
    /// the command table. Otherwise kRead with the records in order.
    static FileState CheckRecords(std::string_view bytes, std::vector<ZQAccel>* records);
    /// Reads the key file at `path` (plat::ReadSettingsFile, up to
    /// kMaxFileSize bytes) and judges it with CheckRecords. kMissing when
    /// there is no file, kUnreadable (the reason in the last error) when
    /// it cannot be read, both with no records.
    static FileState ReadRecords(const std::string& path, std::vector<ZQAccel>* records);

    // Key names.

    /// The 89 base keys in table order.
    static std::span<const KeyBindKey> BaseKeys();
    /// The virtual key of a base key's name ("PAGE UP" ⇒ 0x21); 0 for none.
    static plat::WORD KeyOfName(std::string_view name);

private:
    /// kMissing or kUnreadable by the last error of a failed read.
    static FileState MissingOrUnreadable();

    std::vector<KeyBindEntry> m_entries;
};
