/*
 * Keeps the table of key combinations and the command bound to each, and reads and writes it as a
 * key definition file. Init builds the table from the base keys; Read or Load then fills commands
 * from a file's records, and Save writes every entry back in table order. CheckRecords decides
 * whether a file's bytes are whole: header, record size, known keys and commands, and not a
 * cut-short copy of the table order. Save keeps a copy of a broken file before writing over it,
 * and KeyListText renders the bindings as text for WriteKeyList.
 */
#include "common/KeyBind.h"

#include "common/ZQPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/commands/ZQCommandTable.h"
#include "common/text/ZQTextWidth.h"
#include "platform/FileApi.h"
#include "platform/KeptCopy.h"
#include "platform/LastError.h"
#include "platform/SettingsFile.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kVersionMessage[] = "バージョンが異なるため正確に読み込めません";
constexpr char kDamagedMessage[] = "キー定義ファイルが壊れているため読めませんでした。\n";
constexpr char kDamagedFate[] = "\n\n保存するときは、元のファイルを別の名前で残します。";
constexpr char kVersionCaption[] = "キー定義ファイル";
constexpr char kKeyListTitle[] = "★zq/y 現在のキー設定★\n\n";
constexpr int kKeyListKeyWidth = 32;

// Each name is what the key list and the table entries show; KeyOfName and NameOf look keys up
// here by a linear scan, so a name or key appearing twice resolves to its first entry.
constexpr std::array<KeyBindKey, 89> kBaseKeys = {{
    {"BackSpace", 0x08}, {"TAB", 0x09}, {"RETURN", 0x0D}, {"ESC", 0x1B}, {"SPACE", 0x20},
    {"PAGE UP", 0x21}, {"PAGE DOWN", 0x22}, {"END", 0x23}, {"HOME", 0x24}, {"←", 0x25},
    {"↑", 0x26}, {"→", 0x27}, {"↓", 0x28}, {"INS", 0x2D}, {"DEL", 0x2E},
    {"0", 0x30}, {"1", 0x31}, {"2", 0x32}, {"3", 0x33}, {"4", 0x34},
    {"5", 0x35}, {"6", 0x36}, {"7", 0x37}, {"8", 0x38}, {"9", 0x39},
    {"A", 0x41}, {"B", 0x42}, {"C", 0x43}, {"D", 0x44}, {"E", 0x45}, {"F", 0x46}, {"G", 0x47},
    {"H", 0x48}, {"I", 0x49}, {"J", 0x4A}, {"K", 0x4B}, {"L", 0x4C}, {"M", 0x4D}, {"N", 0x4E},
    {"O", 0x4F}, {"P", 0x50}, {"Q", 0x51}, {"R", 0x52}, {"S", 0x53}, {"T", 0x54}, {"U", 0x55},
    {"V", 0x56}, {"W", 0x57}, {"X", 0x58}, {"Y", 0x59}, {"Z", 0x5A},
    {"- =", 0xBD}, {"^ ~", 0xDE}, {"\\ |", 0xDC}, {"@ `", 0xC0}, {"[ {", 0xDB}, {"] }", 0xDD},
    {"; +", 0xBB}, {": *", 0xBA}, {", <", 0xBC}, {". >", 0xBE}, {"/ ?", 0xBF}, {"_ _", 0xE2},
    {"NUMPAD 0", 0x60}, {"NUMPAD 1", 0x61}, {"NUMPAD 2", 0x62}, {"NUMPAD 3", 0x63},
    {"NUMPAD 4", 0x64}, {"NUMPAD 5", 0x65}, {"NUMPAD 6", 0x66}, {"NUMPAD 7", 0x67},
    {"NUMPAD 8", 0x68}, {"NUMPAD 9", 0x69}, {"NUMPAD *", 0x6A}, {"NUMPAD +", 0x6B},
    {"NUMPAD -", 0x6D}, {"NUMPAD /", 0x6F},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
}};

/// The keys that take Alt, in table order.
constexpr std::array<plat::WORD, 6> kAltKeys = {0x08, 0x0D, 0x25, 0x26, 0x27, 0x28};

// The numeric pad keys of the table lie in this range, so Init gives them only the plain and Ctrl
// variants.
bool IsNumericPad(plat::WORD key)
{
    return key >= 0x60 && key <= 0x6F;
}

std::string_view NameOf(plat::WORD key)
{
    for (const KeyBindKey& base : kBaseKeys)
        if (base.key == key)
            return base.name;
    return {};
}

// Little-endian: the byte at `at` is the low half. The caller must leave two bytes from `at`.
plat::WORD Word(std::string_view bytes, std::size_t at)
{
    return static_cast<plat::WORD>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Writes the low byte first, matching Word.
void AppendWord(std::string& out, plat::WORD value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

/// "[Ctrl] + [Shift] + [A]", "[ALT] + [←]", with blanks for a modifier
/// that is not held, so that the key names line up.
std::string KeyText(const KeyBindEntry& entry)
{
    // Example: Ctrl with A gives "[Ctrl] + " then ten blanks then "[A]"; the blank widths match
    // the lengths of the two modifier texts.
    std::string text;
    // Alt replaces the other modifiers in the text, so Ctrl or Shift held with Alt is not shown.
    if (entry.flags & KeyBind::kAlt) {
        text = "[ALT] + ";
    } else {
        text = entry.flags & KeyBind::kControl ? "[Ctrl] + " : std::string(9, ' ');
        text += entry.flags & KeyBind::kShift ? "[Shift] + " : std::string(10, ' ');
    }
    return text + "[" + entry.keyName + "]";
}

/// True when a record's flags and key name a key combination: a base key
/// with the virtual-key flag and any of Shift, Ctrl and Alt.
bool KnowsKey(plat::BYTE flags, plat::WORD key)
{
    // Accepts combinations such as Alt with a letter that Init never creates; Read skips those
    // records because Find finds no entry.
    constexpr plat::BYTE kKnownFlags = KeyBind::kVirtKey | KeyBind::kShift | KeyBind::kControl | KeyBind::kAlt;
    return (flags & KeyBind::kVirtKey) && (flags & ~kKnownFlags) == 0 && !NameOf(key).empty();
}

struct EssentialKey {
    plat::BYTE flags;
    plat::WORD key;
    const char* name;
};
// The bindings UnboundEssentialKeys reports when unassigned.
constexpr std::array<EssentialKey, 6> kEssentialKeys = {{
    {KeyBind::kVirtKey | KeyBind::kControl, 'Q', "Ctrl+Q"},
    {KeyBind::kVirtKey, 0x26, "↑"},
    {KeyBind::kVirtKey, 0x28, "↓"},
    {KeyBind::kVirtKey, 0x25, "←"},
    {KeyBind::kVirtKey, 0x27, "→"},
    {KeyBind::kVirtKey, KeyBind::kReturnKey, "RETURN"},
}};

/// Every combination in table order, as a written file lists them.
const std::vector<KeyBindEntry>& TableOrder()
{
    // Built once from a fresh table, so it reflects Init's order however this object's entries
    // have since changed.
    static const std::vector<KeyBindEntry> order = [] {
        KeyBind keys;
        keys.Init();
        return keys.GetEntries();
    }();
    return order;
}

/// True when `records` are the first records of a written file, and fewer
/// than it holds.
bool EndsEarlyInTableOrder(const std::vector<ZQAccel>& records)
{
    const std::vector<KeyBindEntry>& order = TableOrder();
    // A file with at least as many records as the table is never judged cut short here.
    if (records.size() >= order.size())
        return false;
    return std::equal(records.begin(), records.end(), order.begin(), [](const ZQAccel& record, const KeyBindEntry& entry) {
        return record.fVirt == entry.flags && record.key == entry.key;
    });
}

}  // namespace

void KeyBind::Init()
{
    m_entries.clear();
    // Indexed by variant: numeric pad keys use the first two, all other keys all four.
    constexpr plat::BYTE kAllFour[] = {kVirtKey, kVirtKey | kControl, kVirtKey | kShift,
                                       kVirtKey | kControl | kShift};
    // With 75 keys taking four variants, 14 numeric pad keys taking two and 6 Alt keys, the table
    // holds 334 entries.
    for (const KeyBindKey& base : kBaseKeys) {
        const std::size_t variants = IsNumericPad(base.key) ? 2 : 4;
        for (std::size_t i = 0; i < variants; ++i)
            m_entries.push_back({kAllFour[i], base.key, kUnassigned, std::string(base.name)});
    }
    for (plat::WORD key : kAltKeys)
        m_entries.push_back({kVirtKey | kAlt, key, kUnassigned, std::string(NameOf(key))});
}

bool KeyBind::Load(const std::string& path)
{
    return Read(path) == FileState::kRead;
}

KeyBind::FileState KeyBind::Read(const std::string& path)
{
    std::string bytes;
    // MissingOrUnreadable reads the last error, so it must follow the failed read directly.
    if (!plat::ReadSettingsFile(path, &bytes, kMaxFileSize))
        return MissingOrUnreadable();
    std::vector<ZQAccel> records;
    if (CheckRecords(bytes, &records) == FileState::kBroken) {
        // A broken file whose header text differs from kHeader gets the version message; any other
        // breakage names the path.
        const bool otherVersion = HeaderText(bytes) != kHeader;
        ZQUi().MessageBox(otherVersion ? std::string(kVersionMessage) : kDamagedMessage + path + kDamagedFate,
                          kVersionCaption, MB_ICONINFORMATION);
        return FileState::kBroken;
    }
    // Commands only land in entries the table already holds, so Init must run first. A combination
    // listed twice takes its last record.
    for (const ZQAccel& record : records) {
        KeyBindEntry* entry = Find(record.fVirt, record.key);
        if (!entry)
            continue;
        // Every RETURN entry except Alt+RETURN ignores the stored command and gets kEnterCommand,
        // the same rule BindEnterKeys applies.
        const bool enterKey = entry->key == kReturnKey && entry->flags != (kVirtKey | kAlt);
        entry->command = enterKey ? kEnterCommand : record.cmd;
    }
    return FileState::kRead;
}

bool KeyBind::Save(const std::string& path) const
{
    std::string old;
    std::vector<ZQAccel> oldRecords;
    // A missing or unreadable file, or one that checks whole, is overwritten directly; a broken
    // one is kept first, and failing to keep it stops the save.
    if (plat::ReadSettingsFile(path, &old, kMaxFileSize) && CheckRecords(old, &oldRecords) == FileState::kBroken) {
        std::string kept;
        if (!plat::KeepCopy(path, old, &kept))
            return false;
    }
    std::vector<ZQAccel> records;
    records.reserve(m_entries.size());
    // Records follow the entry order, which after Init is the order EndsEarlyInTableOrder compares
    // against.
    for (const KeyBindEntry& entry : m_entries)
        records.push_back({entry.flags, entry.key, entry.command});
    return plat::WriteSettingsFile(path, FormatFile(records)) != plat::FALSE;
}

std::vector<std::string> KeyBind::UnboundEssentialKeys() const
{
    std::vector<std::string> unbound;
    for (const EssentialKey& essential : kEssentialKeys) {
        const KeyBindEntry* entry = Find(essential.flags, essential.key);
        // An essential combination missing from the table counts as unbound, as does one with no
        // command.
        if (!entry || entry->command == kUnassigned)
            unbound.emplace_back(essential.name);
    }
    return unbound;
}

void KeyBind::BindEnterKeys()
{
    for (KeyBindEntry& entry : m_entries) {
        if (entry.key == kReturnKey && !(entry.flags & kAlt))
            entry.command = kEnterCommand;
    }
}

KeyBindEntry* KeyBind::Find(plat::BYTE flags, plat::WORD key)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const KeyBindEntry& entry) { return entry.flags == flags && entry.key == key; });
    return found == m_entries.end() ? nullptr : &*found;
}

const KeyBindEntry* KeyBind::Find(plat::BYTE flags, plat::WORD key) const
{
    // Shares the search of the non-const overload; the const result stops callers changing the
    // entry.
    return const_cast<KeyBind*>(this)->Find(flags, key);
}

const KeyBindEntry* KeyBind::FindByShiftCode(int shift, int key) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const KeyBindEntry& entry) {
        return ShiftCode(entry.flags) == shift && entry.key == key;
    });
    return found == m_entries.end() ? nullptr : &*found;
}

const KeyBindEntry* KeyBind::FindLastBoundTo(plat::WORD command) const
{
    // Searches from the end, so of several entries bound to one command the latest in table order
    // is returned.
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [&](const KeyBindEntry& entry) { return entry.command == command; });
    return found == m_entries.rend() ? nullptr : &*found;
}

std::string KeyBind::KeyListText() const
{
    std::string text = kKeyListTitle;
    for (const KeyBindEntry& entry : m_entries) {
        if (!IsListed(entry))
            continue;
        // Unassigned entries show "-"; an id the command table lacks shows as empty text.
        const std::string command = entry.command == kUnassigned ? "-" : GetCommandText(entry.command);
        // The key text is padded or cut to kKeyListKeyWidth so commands start in one column.
        text += ZQTextWidth::PadOrCut(KeyText(entry), kKeyListKeyWidth) + command + "\n";
    }
    return text;
}

std::string KeyBind::WriteKeyList(const std::string& folder) const
{
    const std::string path = ZQPath::Join(folder, kKeyListName);
    // An empty result means the list could not be written.
    return plat::ReplaceFileContents(path, KeyListText()) ? path : std::string();
}

std::string KeyBind::GetCommandText(plat::WORD command)
{
    const ZQCommandInfo* info = ZQCommandTable::Find(command);
    return info ? std::string(info->listText) : std::string();
}

plat::WORD KeyBind::GetCommandId(std::string_view text)
{
    return static_cast<plat::WORD>(ZQCommandTable::FindByListText(text));
}

std::vector<ZQAccel> KeyBind::ParseRecords(std::string_view bytes)
{
    std::vector<ZQAccel> records;
    // Each record takes its flags from its first byte, skips the second, then reads the key and
    // the command as words; trailing bytes shorter than a record are ignored.
    for (std::size_t at = kHeaderSize; at + kRecordSize <= bytes.size(); at += kRecordSize)
        records.push_back({static_cast<plat::BYTE>(bytes[at]), Word(bytes, at + 2), Word(bytes, at + 4)});
    return records;
}

std::string KeyBind::HeaderText(std::string_view bytes)
{
    const std::string_view header = bytes.substr(0, kHeaderSize);
    // The header compares only up to its first NUL, so padding after the text does not matter.
    return std::string(header.substr(0, header.find('\0')));
}

std::string KeyBind::FormatFile(std::span<const ZQAccel> records)
{
    // Copies exactly kHeaderSize characters from kHeader, NULs included.
    std::string out(kHeader, kHeaderSize);
    for (const ZQAccel& record : records) {
        out += static_cast<char>(record.fVirt);
        // The padding byte after the flags, which ParseRecords skips.
        out += '\0';
        AppendWord(out, record.key);
        AppendWord(out, record.cmd);
    }
    return out;
}

KeyBind::FileState KeyBind::CheckRecords(std::string_view bytes, std::vector<ZQAccel>* records)
{
    records->clear();
    // Any partial record makes the file broken here, before anything is parsed.
    if (bytes.size() < kHeaderSize || HeaderText(bytes) != kHeader || (bytes.size() - kHeaderSize) % kRecordSize != 0)
        return FileState::kBroken;
    std::vector<ZQAccel> all = ParseRecords(bytes);
    // A file with no records, or one that stops partway through the table order, is treated as
    // damage.
    if (all.empty() || EndsEarlyInTableOrder(all))
        return FileState::kBroken;
    // The programs write only known keys and commands: a record naming
    // anything else is damage, and so may be the records around it.
    for (const ZQAccel& record : all) {
        if (!KnowsKey(record.fVirt, record.key) || !ZQCommandTable::Find(record.cmd))
            return FileState::kBroken;
    }
    *records = std::move(all);
    return FileState::kRead;
}

KeyBind::FileState KeyBind::ReadRecords(const std::string& path, std::vector<ZQAccel>* records)
{
    // Cleared first so a missing or unreadable file yields no records.
    records->clear();
    std::string bytes;
    if (!plat::ReadSettingsFile(path, &bytes, kMaxFileSize))
        return MissingOrUnreadable();
    return CheckRecords(bytes, records);
}

KeyBind::FileState KeyBind::MissingOrUnreadable()
{
    const plat::DWORD error = plat::GetLastError();
    // Only file-not-found and path-not-found count as missing; any other error is unreadable.
    return error == plat::ERROR_FILE_NOT_FOUND || error == plat::ERROR_PATH_NOT_FOUND ? FileState::kMissing
                                                                                      : FileState::kUnreadable;
}

std::span<const KeyBindKey> KeyBind::BaseKeys()
{
    return kBaseKeys;
}

plat::WORD KeyBind::KeyOfName(std::string_view name)
{
    for (const KeyBindKey& base : kBaseKeys)
        if (base.name == name)
            return base.key;
    // Zero for an unknown name; no base key uses that value.
    return 0;
}
