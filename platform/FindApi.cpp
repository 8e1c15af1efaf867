#include "platform/FindApi.h"

#include "platform/LastError.h"
#include "platform/UnicodeApi.h"
#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"
#include "platform/detail/KnownStores.h"
#include "platform/detail/NameMap.h"
#include "platform/detail/PrefaultedAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {

// A find pattern in the form the Windows name matcher works on: `?` and a
// `*` before a dot and a dot before a wildcard or at the end take their DOS
// meanings, so that "*.*" also matches "name", "*." matches names without a
// dot and "a?" matches "a".
class FindPattern {
public:
    explicit FindPattern(const std::string& spec);

    bool MatchesAll() const { return m_matchesAll; }
    bool HasWildcards() const { return m_hasWildcards; }
    bool Matches(const std::string& name) const;

private:
    enum class Kind { Literal, Star, DosStar, DosQuestion, DosDot };
    struct Token {
        Kind kind;
        char32_t ch;
    };

    void AddClosure(std::vector<char>* states, std::size_t position) const;

    std::vector<Token> m_tokens;
    bool m_matchesAll = false;
    bool m_hasWildcards = false;
    // Scratch for Matches, kept to spare an allocation per name.
    mutable std::u32string m_name;
    mutable std::vector<char> m_current;
    mutable std::vector<char> m_next;
};

char32_t FoldAscii(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
}

// Code points of UTF-8 text; a byte that starts no valid sequence counts as one character.
void CodePoints(const std::string& text, std::u32string* out)
{
    out->clear();
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8(text, i);
        out->push_back(c.code);
        i += c.length;
    }
}

FindPattern::FindPattern(const std::string& spec)
{
    std::string text = spec;
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "*.*") == 0)
        text.resize(text.size() - 2);
    std::u32string chars;
    CodePoints(text, &chars);
    m_matchesAll = !chars.empty();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const char32_t next = i + 1 < chars.size() ? chars[i + 1] : U'\0';
        Kind kind = Kind::Literal;
        if (c == U'?')
            kind = Kind::DosQuestion;
        else if (c == U'*')
            kind = next == U'.' ? Kind::DosStar : Kind::Star;
        else if (c == U'.' && (next == U'?' || next == U'*' || next == U'\0'))
            kind = Kind::DosDot;
        m_hasWildcards = m_hasWildcards || kind != Kind::Literal;
        m_matchesAll = m_matchesAll && kind == Kind::Star;
        m_tokens.push_back(Token{kind, FoldAscii(c)});
    }
    m_current.resize(m_tokens.size() + 1);
    m_next.resize(m_tokens.size() + 1);
}

// Follows the moves that consume no character at `position` of the name.
// Every such move goes one token forward, so one forward pass is enough.
void FindPattern::AddClosure(std::vector<char>* states, std::size_t position) const
{
    const bool atEnd = position == m_name.size();
    const bool atDot = !atEnd && m_name[position] == U'.';
    for (std::size_t p = 0; p < m_tokens.size(); ++p) {
        if (!(*states)[p])
            continue;
        const Kind kind = m_tokens[p].kind;
        if (kind == Kind::Star || kind == Kind::DosStar || (kind == Kind::DosQuestion && (atEnd || atDot)) ||
            (kind == Kind::DosDot && atEnd))
            (*states)[p + 1] = 1;
    }
}

// A set-of-states walk: linear in the name for any number of stars.
bool FindPattern::Matches(const std::string& name) const
{
    if (m_matchesAll)
        return true;
    CodePoints(name, &m_name);
    const std::size_t lastDot = m_name.rfind(U'.');
    std::fill(m_current.begin(), m_current.end(), 0);
    m_current[0] = 1;
    AddClosure(&m_current, 0);
    for (std::size_t i = 0; i < m_name.size(); ++i) {
        const char32_t c = m_name[i];
        std::fill(m_next.begin(), m_next.end(), 0);
        bool alive = false;
        for (std::size_t p = 0; p < m_tokens.size(); ++p) {
            if (!m_current[p])
                continue;
            const Token& token = m_tokens[p];
            std::size_t target = p + 1;
            bool moves = false;
            switch (token.kind) {
            case Kind::Literal:
                moves = FoldAscii(c) == token.ch;
                break;
            case Kind::Star:
                moves = true;
                target = p;
                break;
            case Kind::DosStar:  // everything up to the last dot of the name
                moves = lastDot == std::u32string::npos || i < lastDot;
                target = p;
                break;
            case Kind::DosQuestion:
                moves = c != U'.';
                break;
            case Kind::DosDot:
                moves = c == U'.';
                break;
            }
            if (moves) {
                m_next[target] = 1;
                alive = true;
            }
        }
        if (!alive)
            return false;
        AddClosure(&m_next, i + 1);
        m_current.swap(m_next);
    }
    return m_current[m_tokens.size()] != 0;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// "C:\", "C:", "\\server\share" and "\\server\share\" list no "." and "..".
bool IsRootText(std::string text)
{
    if (text.size() >= 2 && text.size() <= 3 && text[1] == ':')
        return text.size() == 2 || IsSeparator(text[2]);
    if (text.size() < 3 || !IsSeparator(text[0]) || !IsSeparator(text[1]))
        return false;
    if (IsSeparator(text.back()))
        text.pop_back();
    std::size_t separators = 0;
    for (std::size_t i = 2; i < text.size(); ++i)
        separators += IsSeparator(text[i]) ? 1 : 0;
    return separators <= 1;
}

bool IsAbsoluteText(const std::string& text)
{
    return (text.size() >= 3 && text[1] == ':' && IsSeparator(text[2])) ||
           (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]));
}

// A folder this large has its entries read on several threads at once: the
// calls per entry, not the listing itself, are what a first listing costs.
// The helpers read batch after batch while the caller takes the entries
// already read; a caller that must wait for a batch reads the next one no
// one has taken meanwhile.
constexpr std::size_t kParallelEntries = 2048;
constexpr std::size_t kParallelBatch = 256;
constexpr unsigned kParallelThreads = 4;

// One search: the open folder, the pattern, and where the walk stands.
class FindHandle final : public detail::HandleObject {
public:
    FindHandle(DIR* folder, const std::string& hostFolder, const std::string& spec, bool listsDots)
        : m_folder(folder), m_pattern(spec), m_spec(spec), m_dotsLeft(listsDots ? 2 : 0),
          m_exactFirst(!m_pattern.HasWildcards())
    {
        m_hostFolder = hostFolder;
        if (m_hostFolder.empty() || m_hostFolder.back() != '/')
            m_hostFolder += '/';
    }
    ~FindHandle() override
    {
        StopHelpers();
        ::closedir(m_folder);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    /// The next matching entry; false with ERROR_NO_MORE_FILES at the end.
    BOOL Next(WIN32_FIND_DATA* data);

private:
    int Report(const char* hostName, WIN32_FIND_DATA* data);
    static void Fill(const detail::EntryInfo& info, std::string_view hostName, WIN32_FIND_DATA* data);
    BOOL NextFromListing(WIN32_FIND_DATA* data);
    bool ListAll();
    int Read(std::size_t entry, std::vector<detail::KnownStore>* found);
    void StartHelpers();
    void Help(std::size_t helper) noexcept;
    void ReadClaimed(std::size_t batch, std::vector<detail::KnownStore>* found) noexcept;
    void AwaitBatch(std::size_t batch);
    void StopHelpers();
    void RememberStores();

    DIR* m_folder;
    FindPattern m_pattern;
    std::string m_spec;
    std::string m_hostFolder;  // with a trailing slash, so that a name follows it
    int m_dotsLeft;
    // A spec without wildcards is looked up by its exact host name first;
    // only a miss walks the folder for a match that differs in case.
    bool m_exactFirst;
    bool m_exactFound = false;
    // The listing, read whole at the first step past the exact name: the
    // host names one after another in one buffer, where each starts, and
    // what was read about each (error -1: not read yet), sized once. The
    // buffers come with their pages mapped.
    template <typename T>
    using Buffer = std::vector<T, detail::PrefaultedAllocator<T>>;
    bool m_listed = false;
    Buffer<char> m_names;
    Buffer<std::uint32_t> m_nameStarts;
    Buffer<detail::EntryInfo> m_infos;
    Buffer<int> m_errors;
    std::size_t m_nextEntry = 0;
    // What the folder's last listing knew of the attribute stores, and the
    // entries this one found with a store, to be remembered once all are read.
    std::int64_t m_listedAt = 0;
    std::shared_ptr<const detail::KnownStores> m_known;
    std::vector<detail::KnownStore> m_found;
    // The helpers: the next batch no one has taken yet, which batches are
    // read, and what each helper found of stores.
    std::size_t m_batches = 0;
    std::atomic<std::size_t> m_nextBatch{0};
    std::unique_ptr<std::atomic<bool>[]> m_batchDone;
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_helpers;
    std::vector<std::vector<detail::KnownStore>> m_helperFound;
};

// Fills `data` for the entry and answers 0; or answers ENOENT when it is
// not there (gone since it was listed) or ENAMETOOLONG when the folder's
// file system cannot hold a name that long, and fills nothing. An entry
// that is there but cannot be looked at is reported with plain attributes.
int FindHandle::Report(const char* hostName, WIN32_FIND_DATA* data)
{
    detail::EntryInfo info;
    const int error = detail::ReadEntryInfo(::dirfd(m_folder), hostName, m_hostFolder, &info);
    if (error == ENOENT || error == ENAMETOOLONG)
        return error;
    if (error != 0) {
        info = detail::EntryInfo{};
        info.attributes = FILE_ATTRIBUTE_NORMAL;
    }
    Fill(info, hostName, data);
    return 0;
}

void FindHandle::Fill(const detail::EntryInfo& info, std::string_view hostName, WIN32_FIND_DATA* data)
{
    data->dwFileAttributes = info.attributes;
    data->ftCreationTime = info.creation;
    data->ftLastAccessTime = info.access;
    data->ftLastWriteTime = info.write;
    data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(info.size);
    data->cFileName.clear();
    detail::AppendNameFromHost(data->cFileName, hostName);
    data->cAlternateFileName.clear();
}

BOOL FindHandle::Next(WIN32_FIND_DATA* data)
{
    while (m_dotsLeft > 0) {
        const char* dots = m_dotsLeft-- == 2 ? "." : "..";
        if (m_pattern.Matches(dots) && Report(dots, data) == 0)
            return TRUE;
    }
    if (m_exactFirst) {
        m_exactFirst = false;
        const std::string hostName = NameToHost(m_spec);
        if (hostName != "." && hostName != "..") {
            const int error = Report(hostName.c_str(), data);
            if (error == 0) {
                m_exactFound = true;
                return TRUE;
            }
            // No spelling of a name this long can be in the folder: its
            // letters' case changes nothing of its length.
            if (error == ENAMETOOLONG)
                return detail::Fail(ERROR_FILENAME_EXCED_RANGE);
        }
    }
    if (m_exactFound)
        return detail::Fail(ERROR_NO_MORE_FILES);
    return NextFromListing(data);
}

BOOL FindHandle::NextFromListing(WIN32_FIND_DATA* data)
{
    if (!m_listed) {
        if (!ListAll())
            return detail::FailErrno(errno);
        m_listed = true;
    }
    while (m_nextEntry < m_nameStarts.size()) {
        const std::size_t entry = m_nextEntry++;
        if (m_batches > 0 && entry % kParallelBatch == 0)
            AwaitBatch(entry / kParallelBatch);
        if (m_errors[entry] < 0)
            m_errors[entry] = Read(entry, &m_found);
        if (m_nextEntry == m_nameStarts.size())
            RememberStores();
        if (m_errors[entry] == ENOENT)
            continue;  // gone since it was listed
        if (m_errors[entry] != 0) {
            m_infos[entry] = detail::EntryInfo{};
            m_infos[entry].attributes = FILE_ATTRIBUTE_NORMAL;
        }
        Fill(m_infos[entry], m_names.data() + m_nameStarts[entry], data);
        return TRUE;
    }
    m_names = {};
    m_nameStarts = {};
    m_infos = {};
    m_errors = {};
    return detail::Fail(ERROR_NO_MORE_FILES);
}

// The names that match, in listing order; false (errno set) when the
// folder cannot be read to its end.
bool FindHandle::ListAll()
{
    m_listedAt = detail::KnownStores::ListingStarts();
    m_known = detail::KnownStores::Of(::dirfd(m_folder));
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(m_folder);
        if (entry == nullptr)
            break;
        const char* hostName = entry->d_name;
        if (hostName[0] == '.' && (hostName[1] == '\0' || (hostName[1] == '.' && hostName[2] == '\0')))
            continue;
        if (!m_pattern.MatchesAll() && !m_pattern.Matches(NameFromHost(hostName)))
            continue;
        m_nameStarts.push_back(static_cast<std::uint32_t>(m_names.size()));
        m_names.insert(m_names.end(), hostName, hostName + std::strlen(hostName) + 1);
    }
    if (errno != 0)
        return false;
    m_infos.resize(m_nameStarts.size());
    m_errors.assign(m_nameStarts.size(), -1);
    if (m_nameStarts.size() >= kParallelEntries)
        StartHelpers();
    return true;
}

int FindHandle::Read(std::size_t entry, std::vector<detail::KnownStore>* found)
{
    return detail::ReadEntryInfo(::dirfd(m_folder), m_names.data() + m_nameStarts[entry], m_hostFolder,
                                 &m_infos[entry], {m_known.get(), found});
}

void FindHandle::StartHelpers()
{
    m_batches = (m_nameStarts.size() + kParallelBatch - 1) / kParallelBatch;
    m_batchDone = std::make_unique<std::atomic<bool>[]>(m_batches);
    const unsigned threads = std::min(kParallelThreads, std::max(1u, std::thread::hardware_concurrency()));
    m_helperFound.resize(threads - 1);
    for (std::size_t helper = 0; helper + 1 < threads; ++helper) {
        try {
            m_helpers.emplace_back([this, helper] { Help(helper); });
        } catch (...) {
            break;  // no more threads: the ones there are do it all
        }
    }
}

// A helper keeps the stores it finds to itself until the listing ends: no
// lock is taken per entry.
void FindHandle::Help(std::size_t helper) noexcept
{
    while (!m_stopping.load(std::memory_order_relaxed)) {
        const std::size_t batch = m_nextBatch.fetch_add(1);
        if (batch >= m_batches)
            return;
        ReadClaimed(batch, &m_helperFound[helper]);
    }
}

// Reads a batch this thread has taken and says it is done, however the
// reading ends: entries a failure left unread are read when reported.
void FindHandle::ReadClaimed(std::size_t batch, std::vector<detail::KnownStore>* found) noexcept
{
    try {
        const std::size_t end = std::min((batch + 1) * kParallelBatch, m_nameStarts.size());
        for (std::size_t i = batch * kParallelBatch; i < end; ++i)
            m_errors[i] = Read(i, found);
    } catch (...) {
    }
    m_batchDone[batch].store(true, std::memory_order_release);
    m_batchDone[batch].notify_all();
}

// Returns once the batch is read. While a helper still reads it, the caller
// reads the next batch no one has taken, so that it is never idle while
// there is reading left.
void FindHandle::AwaitBatch(std::size_t batch)
{
    while (!m_batchDone[batch].load(std::memory_order_acquire)) {
        const std::size_t next = m_nextBatch.fetch_add(1);
        if (next >= m_batches) {
            m_batchDone[batch].wait(false, std::memory_order_acquire);
            return;
        }
        ReadClaimed(next, &m_found);
    }
}

void FindHandle::StopHelpers()
{
    m_stopping = true;
    for (std::thread& helper : m_helpers)
        helper.join();
    m_helpers.clear();
    for (std::vector<detail::KnownStore>& found : m_helperFound)
        m_found.insert(m_found.end(), found.begin(), found.end());
    m_helperFound.clear();
}

// Every entry has been read: the next listing of the folder knows which
// of them had a store. A listing of some names only knows nothing of the others.
void FindHandle::RememberStores()
{
    StopHelpers();
    if (m_pattern.MatchesAll())
        detail::KnownStores::Remember(::dirfd(m_folder), m_listedAt, std::move(m_found), m_nameStarts.size());
    m_found.clear();
}

// Splits "C:\dir\*.txt" into "C:\dir" and "*.txt", "C:*.txt" into "C:" and "*.txt".
void SplitPattern(const std::string& pattern, std::string* folder, std::string* spec)
{
    std::size_t cut = pattern.size();
    while (cut > 0 && !IsSeparator(pattern[cut - 1]))
        --cut;
    if (cut == 0 && pattern.size() >= 2 && pattern[1] == ':')
        cut = 2;
    *spec = pattern.substr(cut);
    *folder = pattern.substr(0, cut);
    // Keep the separator of a root ("C:\", "\"); drop any other trailing one.
    const bool root = folder->size() == 1 || (folder->size() == 3 && (*folder)[1] == ':');
    if (!root && !folder->empty() && IsSeparator(folder->back()) && !IsRootText(*folder))
        folder->pop_back();
}

bool ListsDots(const std::string& folder, const std::string& hostFolder)
{
    if (IsAbsoluteText(folder))
        return !IsRootText(folder);
    return !IsRootText(FromHost(hostFolder));
}

DIR* OpenFolder(const std::string& hostFolder)
{
    const int fd = detail::RetryEintr([&] { return ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        detail::Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno));
        return nullptr;
    }
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        detail::FailErrno(errno);
        ::close(fd);
    }
    return folder;
}

}  // namespace

HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data)
{
    if (detail::Faulted("FindFirstFile", pattern))
        return INVALID_HANDLE_VALUE;
    // A NUL would end the host name early and find another entry.
    if (data == nullptr || pattern.find('\0') != std::string::npos) {
        detail::Fail(data == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    std::string spec;
    SplitPattern(pattern, &folder, &spec);
    if (pattern.empty() || spec.empty() || HasWildcard(folder)) {
        detail::Fail(pattern.empty() ? ERROR_PATH_NOT_FOUND : spec.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    std::string hostFolder;
    if (!detail::ResolvePath("FindFirstFile", folder.empty() ? std::string(".") : folder, &hostFolder))
        return INVALID_HANDLE_VALUE;
    DIR* opened = OpenFolder(hostFolder);
    if (opened == nullptr)
        return INVALID_HANDLE_VALUE;
    auto* find = new FindHandle(opened, hostFolder, spec, ListsDots(folder, hostFolder));
    if (!find->Next(data)) {
        const DWORD error = GetLastError();
        delete find;
        detail::Fail(error == ERROR_NO_MORE_FILES ? ERROR_FILE_NOT_FOUND : error);
        return INVALID_HANDLE_VALUE;
    }
    return detail::ToHandle(find);
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data)
{
    auto* search = detail::FromHandle<FindHandle>(find);
    if (search == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    if (data == nullptr)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    return search->Next(data);
}

BOOL FindClose(HANDLE find)
{
    auto* search = detail::FromHandle<FindHandle>(find);
    if (search == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    delete search;
    return TRUE;
}

bool MatchFindPattern(const std::string& spec, const std::string& name)
{
    return FindPattern(spec).Matches(name);
}

}  // namespace plat
