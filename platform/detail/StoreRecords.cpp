/*
 * Turns a folder's StoreRecord into bytes and back, and keeps those bytes as one file per folder
 * under the user's cache folder. Encode writes the magic, the folder key, the listing time, the
 * entry count and each entry field by field in native byte order, then an FNV-1a checksum of
 * everything before it. Decode checks the magic, the checksum, the folder key and the exact
 * length. Save writes through a temporary file and a rename, then prunes the folder. Load reads
 * the whole file, caps its size, decodes it, and rejects a listing time still in the future.
 */
#include "platform/detail/StoreRecords.h"

#include "platform/TimeApi.h"
#include "platform/detail/HostIo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::detail {
namespace {

// Compared byte for byte at the start of every kept record; a file without it is never decoded.
constexpr char kMagic[8] = {'z', 'q', 's', 't', 'o', 'r', 'e', '1'};
// Records kept at most; beyond, the least recently written go.
constexpr std::size_t kRecords = 256;
// A folder with more stores than this is listed the slow way.
constexpr std::size_t kLargestRecord = 16 * 1024 * 1024;

// Copies the value's bytes as they lie in memory, so a record is read back correctly only on a
// machine with the same byte order and type sizes.
template <typename T>
void Put(std::string* out, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out->append(bytes, sizeof value);
}

// Reads values in the order Put wrote them; false once past the end.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    template <typename T>
    bool Get(T* value)
    {
        // This cannot wrap: m_at only grows by amounts already checked to fit, so it never passes
        // m_text.size().
        if (m_text.size() - m_at < sizeof *value)
            return false;
        std::memcpy(value, m_text.data() + m_at, sizeof *value);
        m_at += sizeof *value;
        return true;
    }
    std::size_t Left() const { return m_text.size() - m_at; }

private:
    // A reference: the string handed to the constructor must outlive the Reader.
    const std::string& m_text;
    std::size_t m_at = 0;
};

std::uint64_t Checksum(const char* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

void PutStore(std::string* out, const KnownStore& entry)
{
    Put(out, entry.stamp.inode);
    Put(out, entry.stamp.changed);
    Put(out, entry.stamp.changedNanoseconds);
    Put(out, entry.stamp.born);
    Put(out, entry.stamp.bornNanoseconds);
    Put(out, entry.stored.bits);
    Put(out, std::uint8_t{entry.stored.hasCreation});
    Put(out, FileTimeToU64(entry.stored.creation));
}

bool GetStore(Reader* in, KnownStore* entry)
{
    std::uint8_t hasCreation = 0;
    std::uint64_t creation = 0;
    // Fields are read in exactly the order PutStore writes them; any short read fails the whole
    // entry.
    if (!(in->Get(&entry->stamp.inode) && in->Get(&entry->stamp.changed) &&
          in->Get(&entry->stamp.changedNanoseconds) && in->Get(&entry->stamp.born) &&
          in->Get(&entry->stamp.bornNanoseconds) && in->Get(&entry->stored.bits) && in->Get(&hasCreation) &&
          in->Get(&creation)))
        return false;
    entry->stored.hasCreation = hasCreation != 0;
    entry->stored.creation = U64ToFileTime(creation);
    // Any hasCreation byte other than 0 or 1 counts as damage, even though the fields are already
    // filled.
    return hasCreation <= 1;
}

std::string RecordsFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute XDG_CACHE_HOME is used; a relative one falls back to HOME, and an empty
    // result turns saving and loading off.
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/vmr/stores";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/vmr/stores";
    return {};
}

std::string RecordName(const FolderKey& folder)
{
    char name[64];
    // The three 64-bit fields print as at most 16 hex digits each, and the nanoseconds as at most
    // 8, so 59 characters fit the buffer. For example, device 0x803, inode 0x1a2b, born 0x65000000
    // and nanoseconds 0x1f4 give "803-1a2b-65000000.1f4".
    std::snprintf(name, sizeof name, "%llx-%llx-%llx.%x", static_cast<unsigned long long>(folder.device),
                  static_cast<unsigned long long>(folder.inode), static_cast<unsigned long long>(folder.born),
                  folder.bornNanoseconds);
    return name;
}

// Removes the least recently written records beyond kRecords.
void DropOldRecords(const std::string& folder)
{
    DIR* records = ::opendir(folder.c_str());
    if (records == nullptr)
        return;
    std::vector<std::pair<std::int64_t, std::string>> kept;
    while (const dirent* entry = ::readdir(records)) {
        struct stat st {};
        // Dot names are skipped, and the status is read without following symbolic links.
        if (entry->d_name[0] != '.' && ::fstatat(::dirfd(records), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            kept.emplace_back(st.st_mtim.tv_sec, entry->d_name);
    }
    if (kept.size() > kRecords) {
        // Pairs sort by modification second first and then by name, so the oldest come first. With
        // 300 records, the first 44 are unlinked and 256 remain.
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size() - kRecords; ++i)
            ::unlinkat(::dirfd(records), kept[i].second.c_str(), 0);
    }
    ::closedir(records);
}

}  // namespace

std::string EncodeStoreRecord(const FolderKey& folder, const StoreRecord& record)
{
    std::string out(kMagic, sizeof kMagic);
    Put(&out, folder.device);
    Put(&out, folder.inode);
    Put(&out, folder.born);
    Put(&out, folder.bornNanoseconds);
    Put(&out, record.listedAt);
    // The count goes out as a fixed 64-bit value so the layout does not depend on size_t.
    Put(&out, std::uint64_t{record.withStore.size()});
    for (const KnownStore& entry : record.withStore)
        PutStore(&out, entry);
    // The checksum covers the magic, the key, the time, the count and the entries.
    Put(&out, Checksum(out.data(), out.size()));
    return out;
}

bool DecodeStoreRecord(const std::string& kept, const FolderKey& folder, StoreRecord* record)
{
    constexpr std::size_t kChecksum = sizeof(std::uint64_t);
    // The file must be at least as long as the magic plus the trailing checksum before either is
    // read.
    if (kept.size() < sizeof kMagic + kChecksum || std::memcmp(kept.data(), kMagic, sizeof kMagic) != 0)
        return false;
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, kept.data() + kept.size() - kChecksum, kChecksum);
    if (checksum != Checksum(kept.data(), kept.size() - kChecksum))
        return false;
    Reader in(kept);
    char magic[sizeof kMagic];
    FolderKey keptFolder;
    std::uint64_t count = 0;
    // Steps the Reader past the magic, which was already compared above.
    for (char& c : magic)
        in.Get(&c);
    // The key check rejects a file of another folder that ended up under this name. Capping the
    // count at the bytes left keeps resize from asking for more entries than the file could hold.
    if (!(in.Get(&keptFolder.device) && in.Get(&keptFolder.inode) && in.Get(&keptFolder.born) &&
          in.Get(&keptFolder.bornNanoseconds) &&
          in.Get(&record->listedAt) && in.Get(&count)) ||
        keptFolder != folder || count > in.Left())
        return false;
    record->withStore.resize(static_cast<std::size_t>(count));
    for (KnownStore& entry : record->withStore) {
        if (!GetStore(&in, &entry))
            return false;
    }
    // Trailing bytes between the last entry and the checksum make the record invalid.
    return in.Left() == kChecksum;
}

void SaveStoreRecord(const FolderKey& folder, const StoreRecord& record)
{
    const std::string records = RecordsFolder();
    if (records.empty() || MakePrivateFolders(records) != 0)
        return;
    const std::string path = records + "/" + RecordName(folder);
    std::string temp;
    // The record appears under its real name only through the rename, so a reader sees either the
    // old file or the new one whole.
    const int fd = CreateTempBeside(path, 0600, &temp);
    if (fd < 0)
        return;
    // No flush to disk: a record torn by a crash fails its checksum and is not used.
    const bool written = WriteAll(fd, EncodeStoreRecord(folder, record)) == 0;
    // close is checked too, because it can report a failed write. On any failure the temporary
    // file is removed and the old record stays.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    // Pruning runs only after a record was actually kept.
    DropOldRecords(records);
}

bool LoadStoreRecord(const FolderKey& folder, StoreRecord* record)
{
    const std::string records = RecordsFolder();
    std::string kept;
    // The size cap is checked before decoding, on the bytes already read.
    if (records.empty() || ReadWholeFile(records + "/" + RecordName(folder), &kept) != 0 ||
        kept.size() > kLargestRecord || !DecodeStoreRecord(kept, folder, record))
        return false;
    // Written at a time the clock has not reached again: the clock went
    // back, and change times since may lie before the record's listing.
    return record->listedAt <= static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace plat::detail
