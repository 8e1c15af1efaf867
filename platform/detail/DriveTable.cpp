/*
 * Maps the host's mounts to drive letters and finds the network shares mounted on it. A table is
 * built from /proc/self/mountinfo. C is the root, and each user volume gets a letter from D to Z.
 * Those letters are kept across runs in a letter file under the user's config folder, unless the
 * ZQY_DRIVES variable declares the drives outright. DriveTable::Current hands out one shared
 * table, which stays until the mount table changes (seen by polling a mountinfo descriptor) or
 * Reload drops it. Builds run one at a time, and a build overtaken by such a drop is thrown away
 * and redone. The table then answers which drive, mount or share holds a host path.
 */
#include "platform/detail/DriveTable.h"

#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/NameMap.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat::detail {
namespace {

// Letters handed out automatically run from D to Z; A and B are never given this way, and C is
// kept for the root.
constexpr char kFirstAutoLetter = 'D';
constexpr char kRootLetter = 'C';

using LetterMap = std::map<char, std::string>;  // letter => mount point

// When text is shorter than prefix, compare sees the whole text and differs, so no bounds check is
// needed.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

/// Undoes the mount table's octal escapes ("\040" for a blank).
std::string UnescapeOctal(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by three octal digits is an escape, and any other backslash is
        // kept. "\040" gives (0<<6)|(4<<3)|0 = 32, a blank, and i then skips the three digits.
        if (text[i] == '\\' && i + 3 < text.size() && IsOctalDigit(text[i + 1]) && IsOctalDigit(text[i + 2])
            && IsOctalDigit(text[i + 3])) {
            out += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// Escapes what would break a line of the letter file, the way the mount table does.
std::string EscapeOctal(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Backslash becomes \134, newline \012 and CR \015. Escaping the backslash itself keeps a
        // literal "\040" in a path from coming back as a blank. Blanks stay, as a letter-file line
        // is not split at them.
        if (c == '\\' || c == '\n' || c == '\r') {
            const auto u = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + ((u >> 6) & 7));
            out += static_cast<char>('0' + ((u >> 3) & 7));
            out += static_cast<char>('0' + (u & 7));
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    // Splitting at whitespace works because mountinfo writes blanks inside a field as octal
    // escapes.
    std::istringstream in(line);
    std::string field;
    while (in >> field)
        fields.push_back(field);
    return fields;
}

bool HasOption(const std::string& options, const std::string& name)
{
    std::istringstream in(options);
    std::string option;
    // Options are matched whole, so "ro" is not found inside "rootcontext=...".
    while (std::getline(in, option, ','))
        if (option == name)
            return true;
    return false;
}

bool ParseDevice(const std::string& text, unsigned* major, unsigned* minor)
{
    // "8:1" sets major 8 and minor 1. The major must end exactly at the colon and the minor at the
    // end of the text, else the caller skips the line.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    *major = static_cast<unsigned>(std::strtoul(text.c_str(), &end, 10));
    if (end != text.c_str() + colon)
        return false;
    *minor = static_cast<unsigned>(std::strtoul(text.c_str() + colon + 1, &end, 10));
    return *end == '\0';
}

bool IsPseudoType(const std::string& type)
{
    // squashfs: the read-only images that snaps are mounted from.
    static const char* const kTypes[] = {"proc",    "sysfs",     "devtmpfs",   "devpts",  "cgroup",     "cgroup2",
                                         "securityfs", "debugfs", "tracefs",   "pstore",  "bpf",        "mqueue",
                                         "hugetlbfs", "configfs", "fusectl",   "autofs",  "binfmt_misc", "efivarfs",
                                         "rpc_pipefs", "nsfs",    "selinuxfs", "squashfs"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool IsUnderAny(const std::string& path, std::initializer_list<const char*> roots)
{
    // Each root is tested with HostPathHolds, so "/mnt" holds "/mnt" and "/mnt/usb" but not
    // "/mntx".
    for (const char* root : roots)
        if (HostPathHolds(root, path))
            return true;
    return false;
}

// Network shares.

bool IsCifsType(const std::string& type)
{
    return type == "cifs" || type == "smb3" || type == "smbfs";
}

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

/// The non-empty parts of a text split at either slash.
std::vector<std::string_view> SplitAtSlashes(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty parts between doubled slashes are skipped, so "//srv/pub" gives "srv" and "pub". start
    // may step past the end, which ends the loop.
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsSlash(text[end]))
            ++end;
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string NameFromHostText(std::string_view hostName)
{
    std::string out;
    AppendNameFromHost(out, hostName);
    return out;
}

/// //server/share/sub from a cifs mount source.
bool ParseCifsSource(const MountEntry& mount, NetworkShare* share)
{
    const std::string& source = mount.source;
    // The source must begin with two slashes of either kind. "//srv/pub/a/b" gives server "srv",
    // share "pub" and subPath {"a","b"}, rooted at the mount point.
    if (source.size() < 3 || !IsSlash(source[0]) || !IsSlash(source[1]))
        return false;
    const std::vector<std::string_view> parts = SplitAtSlashes(source);
    // A source naming only a server has no share and is not listed.
    if (parts.size() < 2)
        return false;
    share->server = NameFromHostText(parts[0]);
    share->share = NameFromHostText(parts[1]);
    for (std::size_t i = 2; i < parts.size(); ++i)
        share->subPath.push_back(NameFromHostText(parts[i]));
    share->hostRoot = mount.mountPoint;
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // OR-ing 0x20 lowers an ASCII capital, so 'A' and 'a' both give 10; digits are tested first.
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' decodes only with two hex digits after it: "a%20b" gives "a b", while a stray "%"
        // or "%g1" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// "smb-share:server=srv,share=pub,user=me" (values %-escaped) names a gvfs smb mount.
bool ParseGvfsName(const std::string& name, NetworkShare* share)
{
    const std::string_view prefix = "smb-share:";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    while (!rest.empty()) {
        // A pair runs to the next comma or to the end. min keeps both the cut and the step past it
        // in range, so the last pair needs no special case.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos) {
            const std::string value = NameFromHostText(PercentDecode(pair.substr(equals + 1)));
            // Keys other than server and share, such as user, are read past.
            if (pair.substr(0, equals) == "server")
                share->server = value;
            else if (pair.substr(0, equals) == "share")
                share->share = value;
        }
        rest = rest.substr(std::min(comma + 1, rest.size()));
    }
    return !share->server.empty() && !share->share.empty();
}

void AddGvfsShares(const std::string& folder, std::vector<NetworkShare>& shares)
{
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened adds nothing.
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        NetworkShare share;
        // Names without the smb-share prefix, "." and ".." among them, are passed over.
        if (ParseGvfsName(entry->d_name, &share)) {
            share.hostRoot = folder + "/" + entry->d_name;
            shares.push_back(std::move(share));
        }
    }
    ::closedir(dir);
}

bool StartsWithNoCase(const std::vector<std::string_view>& parts, std::size_t from,
                      const std::vector<std::string>& prefix)
{
    // FindShare calls this with from 2 only after checking that parts has at least two entries, so
    // the unsigned subtraction cannot wrap.
    if (parts.size() - from < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!EqualsNoCase(parts[from + i], prefix[i]))
            return false;
    return true;
}

// Letters kept across runs.

std::string CanonicalIfExists(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath resolves links and fails on a path that does not exist; such a path is kept as
    // given.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

LetterMap LoadLetters(const std::string& file)
{
    LetterMap letters;
    std::string text;
    // No letter file path, or a file that gives a non-zero ReadWholeFile result, yields no kept
    // letters, so every volume counts as new.
    if (file.empty() || ReadWholeFile(file, &text) != 0)
        return letters;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Each line is like "E=/media/usb". Other lines are skipped, as are letters outside D..Z
        // (C among them), and a later line for the same letter wins.
        if (line.size() < 3 || line[1] != '=' || line[2] != '/')
            continue;
        const char letter = line[0];
        if (letter >= kFirstAutoLetter && letter <= 'Z')
            letters[letter] = UnescapeOctal(line.substr(2));
    }
    return letters;
}

bool MakeFolders(const std::string& folder)
{
    // Makes every prefix in turn: "/h/u/.config/x" makes "/h", "/h/u", "/h/u/.config", then the
    // whole. The search starts at 1 so the leading slash gives no empty prefix. An existing folder
    // is fine; any other failure stops.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Keeping the letters is a convenience: when the file cannot be written the
// letters of this run still stand.
void SaveLetters(const std::string& file, const LetterMap& letters)
{
    std::string text;
    // The map is ordered, so lines come out in letter order.
    for (const auto& [letter, mountPoint] : letters) {
        text += letter;
        text += '=';
        text += EscapeOctal(mountPoint);
        text += '\n';
    }
    // When the parent folder cannot be made, nothing is written; the write's own result is not
    // looked at either.
    if (MakeFolders(file.substr(0, file.rfind('/'))))
        WriteFileAtomically(file, text);
}

/// The user volumes in mount-table order, one per mount point.
std::vector<std::string> UserVolumes(const std::vector<MountEntry>& mounts)
{
    std::vector<std::string> points;
    // A point mounted twice (one mount stacked on another) appears once, at its first place.
    for (const auto& mount : mounts)
        if (DriveTable::IsUserVolume(mount)
            && std::find(points.begin(), points.end(), mount.mountPoint) == points.end())
            points.push_back(mount.mountPoint);
    return points;
}

/// A letter for a new mount point: first one no mount point has had, else
/// one whose mount point is not mounted now; 0 when all are taken.
char FreeLetter(const LetterMap& kept, const std::vector<bool>& taken, const std::vector<std::string>& present)
{
    // Example: kept holds D=/media/a and E=/media/b, present is /media/b and /media/c, and C and E
    // are taken. F was never kept, so it is returned. With all of D..Z kept, D would be reused, as
    // /media/a is absent.
    for (char letter = kFirstAutoLetter; letter <= 'Z'; ++letter)
        if (!taken[letter - 'A'] && !kept.count(letter))
            return letter;
    for (const auto& [letter, point] : kept)
        if (!taken[letter - 'A'] && std::find(present.begin(), present.end(), point) == present.end())
            return letter;
    return 0;
}

std::vector<DriveEntry> AssignLetters(const std::vector<MountEntry>& mounts, LetterMap& kept)
{
    // Volumes that had a letter get it back before any new volume is served, so a newcomer cannot
    // take a returning volume's letter.
    const std::vector<std::string> volumes = UserVolumes(mounts);
    std::vector<bool> taken(26, false);
    taken[kRootLetter - 'A'] = true;
    // Example: volumes /media/usb then /home/data, with kept D=/home/data. /media/usb waits and
    // /home/data gets D. Then /media/usb gets E, and kept gains E=/media/usb.
    std::vector<DriveEntry> drives{{kRootLetter, "/", {}}};
    std::vector<std::string> waiting;
    for (const auto& point : volumes) {
        // When one point has several kept letters, the lowest one not yet taken is used, as the
        // map runs in letter order.
        const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) {
            return entry.second == point && !taken[entry.first - 'A'];
        });
        if (it == kept.end()) {
            waiting.push_back(point);
            continue;
        }
        taken[it->first - 'A'] = true;
        drives.push_back({it->first, point, {}});
    }
    for (const auto& point : waiting) {
        const char letter = FreeLetter(kept, taken, volumes);
        // With D..Z all in use, the volumes still waiting get no drive.
        if (letter == 0)
            break;
        taken[letter - 'A'] = true;
        // New and recycled letters go into kept, which Build compares with what it loaded to
        // decide whether to save.
        kept[letter] = point;
        drives.push_back({letter, point, {}});
    }
    return drives;
}

/// The letters kept by an earlier table of this run, where `kept` says
/// nothing of the letter or its mount point: a volume keeps its letter
/// while the program runs even when the letter file cannot be kept.
void KeepEarlierLetters(const LetterMap& earlier, LetterMap& kept)
{
    // Named, not bound: a lambda may not capture a structured binding
    // before C++20, which clang 14 does not have in full.
    for (const auto& entry : earlier) {
        const char letter = entry.first;
        const std::string& point = entry.second;
        const bool pointKnown = std::any_of(kept.begin(), kept.end(),
                                            [&](const auto& other) { return other.second == point; });
        // An earlier letter is added only when neither its letter nor its point is in kept. The
        // file thus wins over this run's memory, and no point gets a second letter this way.
        if (!kept.count(letter) && !pointKnown)
            kept[letter] = point;
    }
}

std::vector<DriveEntry> DeclaredDrives(const std::string& spec)
{
    std::vector<DriveEntry> drives = DriveTable::ParseDrivesSpec(spec);
    // A root given through a link is compared as its target.
    for (auto& drive : drives)
        drive.hostRoot = CanonicalIfExists(drive.hostRoot);
    const bool hasRoot = std::any_of(drives.begin(), drives.end(),
                                     [](const DriveEntry& drive) { return drive.letter == kRootLetter; });
    // C stays the root unless the spec names C itself.
    if (!hasRoot)
        drives.push_back({kRootLetter, "/", {}});
    return drives;
}

std::string LetterFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only absolute values count. With neither variable usable the path is empty, and letters are
    // not kept across runs.
    if (config && config[0] == '/')
        return std::string(config) + "/vmr/drives.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/vmr/drives.txt";
    return {};
}

DriveTable BuildFromHost(const DriveTable* earlier)
{
    std::string mountInfo;
    // An unreadable mount table leaves the text empty, giving no mounts and, without a spec, only
    // the root drive.
    ReadWholeFile("/proc/self/mountinfo", &mountInfo);
    // A set ZQY_DRIVES, even an empty one, replaces the mount-derived letters; an empty value
    // leaves only C.
    const char* spec = std::getenv("ZQY_DRIVES");
    const std::string specText = spec ? spec : "";
    return DriveTable::Build(DriveTable::ParseMountInfo(mountInfo), spec ? &specText : nullptr,
                             LetterFilePath(), earlier);
}

/// The table in use and what builds it.
struct TableState {
    // Guards table, lastBuilt, generation and the mountinfo descriptor. buildMutex is always taken
    // before it, never while holding it, so the two cannot deadlock.
    std::mutex tableMutex;
    std::mutex buildMutex;  // one build at a time, as a build may rewrite the letter file
    std::shared_ptr<const DriveTable> table;
    /// The table built last, dropped or not: its letters stand where the
    /// letter file cannot be read or written.
    std::shared_ptr<const DriveTable> lastBuilt;
    // A build records the count it started at and is thrown away when the count has moved.
    unsigned generation = 0;  // counts the times the table was dropped
    /// /proc/self/mountinfo, asked whether the mount table changed; -1
    /// before the first look and where there is no /proc.
    int mounts = -1;
    // Set on the first look even when open fails, so the open is tried only once.
    bool mountsOpened = false;
};

TableState& State()
{
    static TableState state;
    return state;
}

/// A forked child gets a descriptor of its own: a look through the shared
/// one would take in the parent's news of a change. Only the child's one
/// thread runs here.
void ForgetMountsInChild()
{
    // Runs as the pthread_atfork child handler. Dropping the table and bumping the count makes the
    // child build its own table. Clearing mountsOpened makes its next look open a fresh
    // descriptor.
    TableState& state = State();
    if (state.mounts >= 0)
        ::close(state.mounts);
    state.mounts = -1;
    state.mountsOpened = false;
    state.table.reset();
    ++state.generation;
}

/// Whether the mount table changed since the last look: the kernel marks a
/// descriptor of /proc/self/mountinfo with POLLPRI and POLLERR once after
/// each change, and the look takes the mark in. One system call that never
/// waits, made once per use of the table, never per file of a folder.
/// Opened before the first table is read, so that no change between the
/// two goes unseen. Called with the table's lock held.
bool MountsChanged(TableState& state)
{
    if (!state.mountsOpened) {
        state.mountsOpened = true;
        // O_CLOEXEC keeps the descriptor out of programs this process executes.
        state.mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        // The fork handler is registered once per process, through the static's one-time
        // initialization.
        static const bool registered = ::pthread_atfork(nullptr, nullptr, ForgetMountsInChild) == 0;
        (void)registered;
        // The first look reports no change, since the table is built after this open.
        return false;
    }
    // Without a descriptor, changes go unseen and only Reload drops the table.
    if (state.mounts < 0)
        return false;
    pollfd look{state.mounts, POLLPRI, 0};
    // A timeout of 0 returns at once. A positive count with POLLPRI or POLLERR set counts as a
    // change.
    return RetryEintr([&] { return ::poll(&look, 1, 0); }) > 0 && (look.revents & (POLLPRI | POLLERR)) != 0;
}

}  // namespace

bool IsNetworkFileSystem(const std::string& type)
{
    static const char* const kTypes[] = {"cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.gvfsd-fuse", "fuse.sshfs"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded; any other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool HostPathHolds(const std::string& root, const std::string& path)
{
    // Root "/" holds every absolute path. Any other root must be a prefix ending at a slash or at
    // the path's end, so "/mnt" holds "/mnt/a" but not "/mntx".
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return StartsWith(path, root) && (path.size() == root.size() || path[root.size()] == '/');
}

std::string NormalizeHostPath(const std::string& path)
{
    std::string absolute = path;
    // A relative path is joined onto the working directory; if that cannot be read, the result is
    // empty.
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr)
            return {};
        absolute = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Lexical only, with links not followed: "/a/./b/../c//" gives "/a/c", and ".." at the root
    // stays there. Using <= lets the part after the last slash be seen.
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::shared_ptr<const DriveTable> DriveTable::Current()
{
    TableState& state = State();
    {
        // Fast path: one poll that never waits and, when nothing changed, the cached table.
        std::lock_guard lock(state.tableMutex);
        if (MountsChanged(state)) {
            state.table.reset();
            ++state.generation;
        }
        if (state.table)
            return state.table;
    }
    // tableMutex was released first, so callers served from a cached table are never held up by a
    // build.
    std::lock_guard build(state.buildMutex);
    for (;;) {
        unsigned generation = 0;
        std::shared_ptr<const DriveTable> earlier;
        {
            std::lock_guard lock(state.tableMutex);
            // Another thread may have built the table while this one waited for buildMutex.
            if (state.table)
                return state.table;
            generation = state.generation;
            // lastBuilt lends its letters to the new build, covering a letter file that cannot be
            // read or written.
            earlier = state.lastBuilt;
        }
        // Built without tableMutex held, so other callers can take the lock meanwhile.
        auto table = std::make_shared<const DriveTable>(BuildFromHost(earlier.get()));
        // A Reload() or a mount during the build may have changed what the
        // table must say.
        std::lock_guard lock(state.tableMutex);
        // Kept even when the build is discarded below, so the retry starts from its letters.
        state.lastBuilt = table;
        // The build stands only if no drop came since it began and no mount changed since.
        // Otherwise the drop is counted and the loop builds again.
        if (generation == state.generation && !MountsChanged(state)) {
            state.table = table;
            return table;
        }
        ++state.generation;
    }
}

void DriveTable::Reload()
{
    // Built again on next use: a test that restores its drives need not pay
    // for (or keep letters of) a table no one reads.
    TableState& state = State();
    std::lock_guard lock(state.tableMutex);
    // The bump also makes a build already running discard its result.
    state.table.reset();
    ++state.generation;
}

DriveTable DriveTable::Build(std::vector<MountEntry> mounts, const std::string* drivesSpec,
                             const std::string& letterFile, const DriveTable* earlier)
{
    DriveTable table;
    if (drivesSpec) {
        table.m_drives = DeclaredDrives(*drivesSpec);
    } else {
        LetterMap kept = LoadLetters(letterFile);
        // Copied before merging, so the file is written only when letters changed. Earlier letters
        // merged in count as a change and so reach the file too.
        const LetterMap before = kept;
        if (earlier)
            KeepEarlierLetters(earlier->m_keptLetters, kept);
        table.m_drives = AssignLetters(mounts, kept);
        // With no letter file path, letters live only in the table.
        if (kept != before && !letterFile.empty())
            SaveLetters(letterFile, kept);
        // A declared table leaves m_keptLetters empty, so a later build gets no earlier letters
        // from it.
        table.m_keptLetters = std::move(kept);
    }
    // Drives are held in letter order, so on equal roots DriveOf keeps the lower letter.
    std::sort(table.m_drives.begin(), table.m_drives.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.letter < b.letter; });
    // All mounts are kept, not only user volumes, for MountOf and Shares.
    table.m_mounts = std::move(mounts);
    return table;
}

std::vector<MountEntry> DriveTable::ParseMountInfo(const std::string& text)
{
    std::vector<MountEntry> mounts;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // "36 25 8:1 / /media/usb rw,nosuid shared:5 - ext4 /dev/sdb1 rw" gives device 8:1, point
        // /media/usb, type ext4 and source /dev/sdb1, not read-only.
        const std::vector<std::string> fields = SplitFields(line);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        // The first "-" must come after at least six fields and be followed by type and source.
        // Any number of optional fields may sit between.
        if (fields.size() < 6 || dash == fields.end() || fields.end() - dash < 3 || dash - fields.begin() < 6)
            continue;
        MountEntry mount;
        if (!ParseDevice(fields[2], &mount.major, &mount.minor))
            continue;
        mount.mountPoint = UnescapeOctal(fields[4]);
        mount.fsType = dash[1];
        mount.source = UnescapeOctal(dash[2]);
        // Read-only when either the mount's own options or the file system's options after the
        // source say ro.
        mount.readOnly = HasOption(fields[5], "ro") || (fields.end() - dash > 3 && HasOption(dash[3], "ro"));
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::vector<DriveEntry> DriveTable::ParseDrivesSpec(const std::string& spec)
{
    std::vector<DriveEntry> drives;
    std::istringstream in(spec);
    std::string entry;
    while (std::getline(in, entry, ';')) {
        // Each entry is "X=/path" with an optional ":type". Relative paths are dropped here.
        if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/')
            continue;
        // Clearing 0x20 uppercases a letter, so "e=/mnt/x" names E; non-letters fail the range
        // test.
        const char letter = static_cast<char>(entry[0] & ~0x20);
        if (letter < 'A' || letter > 'Z')
            continue;
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const DriveEntry& drive) { return drive.letter == letter; });
        // The first entry for a letter wins.
        if (known)
            continue;
        DriveEntry drive{letter, entry.substr(2), {}};
        // A colon marks a type only when text follows it and no slash comes after it.
        // "/mnt/x:ntfs" gives root /mnt/x and type ntfs, while "/a:b/c" stays one path.
        const auto colon = drive.hostRoot.rfind(':');
        if (colon != std::string::npos && colon + 1 < drive.hostRoot.size()
            && drive.hostRoot.find('/', colon) == std::string::npos) {
            drive.declaredFileSystem = drive.hostRoot.substr(colon + 1);
            drive.hostRoot.erase(colon);
        }
        // The path starts with '/', so normalizing never uses the working directory.
        drive.hostRoot = NormalizeHostPath(drive.hostRoot);
        drives.push_back(std::move(drive));
    }
    return drives;
}

bool DriveTable::IsUserVolume(const MountEntry& mount)
{
    // The root is C already.
    if (mount.mountPoint == "/")
        return false;
    // Network types count wherever they are mounted, and this test comes before the pseudo list.
    if (IsNetworkFileSystem(mount.fsType))
        return true;
    if (IsPseudoType(mount.fsType))
        return false;
    // Any other mount counts only under these folders: ext4 on /media/usb does, ext4 on /srv does
    // not.
    return IsUnderAny(mount.mountPoint, {"/home", "/media", "/run/media", "/mnt"});
}

const DriveEntry* DriveTable::FindLetter(char letter) const
{
    // 'e' maps to 'E'. A byte that is no letter can map only to a non-letter and finds nothing.
    const char upper = static_cast<char>(letter & ~0x20);
    for (const auto& drive : m_drives)
        if (drive.letter == upper)
            return &drive;
    return nullptr;
}

const DriveEntry* DriveTable::DriveOf(const std::string& hostPath) const
{
    const DriveEntry* best = nullptr;
    for (const auto& drive : m_drives)
        if (HostPathHolds(drive.hostRoot, hostPath) && (!best || drive.hostRoot.size() > best->hostRoot.size()))
            best = &drive;
    return best;
}

const MountEntry* DriveTable::MountOf(const std::string& hostPath) const
{
    // A later line mounted over an earlier one at the same point, so it wins a tie.
    const MountEntry* best = nullptr;
    for (const auto& mount : m_mounts)
        if (HostPathHolds(mount.mountPoint, hostPath)
            && (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = &mount;
    return best;
}

DWORD DriveTable::LogicalDrives() const
{
    DWORD mask = 0;
    for (const auto& drive : m_drives)
        mask |= DWORD{1} << (drive.letter - 'A');
    return mask;
}

std::vector<NetworkShare> DriveTable::Shares() const
{
    std::vector<NetworkShare> shares;
    std::vector<std::string> gvfsFolders;
    for (const auto& mount : m_mounts) {
        NetworkShare share;
        // Cifs mounts give shares from their sources; gvfs fuse mounts only name folders to list.
        if (IsCifsType(mount.fsType) && ParseCifsSource(mount, &share))
            shares.push_back(std::move(share));
        else if (mount.fsType == "fuse.gvfsd-fuse")
            gvfsFolders.push_back(mount.mountPoint);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The per-user gvfs folder is listed too, once, even when the mount table does not show it.
    if (runtime && runtime[0] == '/') {
        const std::string folder = NormalizeHostPath(std::string(runtime) + "/gvfs");
        if (std::find(gvfsFolders.begin(), gvfsFolders.end(), folder) == gvfsFolders.end())
            gvfsFolders.push_back(folder);
    }
    // The folders are read on every call, not taken from the table.
    for (const auto& folder : gvfsFolders)
        AddGvfsShares(folder, shares);
    return shares;
}

const NetworkShare* DriveTable::FindShare(const std::vector<NetworkShare>& shares,
                                          const std::vector<std::string_view>& parts, std::size_t* used)
{
    const NetworkShare* best = nullptr;
    // parts begin with server and share, so fewer than two cannot name a share.
    if (parts.size() < 2)
        return nullptr;
    for (const auto& share : shares) {
        if (!EqualsNoCase(share.server, parts[0]) || !EqualsNoCase(share.share, parts[1])
            || !StartsWithNoCase(parts, 2, share.subPath))
            continue;
        // The longest matching subPath wins. With //srv/pub and //srv/pub/a, parts srv, PUB, a, b
        // pick the second and set used to 3.
        if (!best || share.subPath.size() > best->subPath.size())
            best = &share;
    }
    // used is left untouched when no share matches.
    if (best)
        *used = 2 + best->subPath.size();
    return best;
}

}  // namespace plat::detail
