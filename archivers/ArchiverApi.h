#pragma once
// What an archiver library offers the program that loads it: the entry
// points, their records and their answers. This header is all the two
// sides share.
//
// Every library exports one function, kArchiverGetEntries, that answers
// its table of entries (ArchiverEntries, below): a command entry that takes
// a command line and fills an output buffer, and the entries that list an
// archive and steer the library. The table is the one list of entries: the
// libraries fill it and the program's wrappers bind from it, so both sides
// agree on every entry's type. Entries are plain C functions; texts are
// UTF-8, paths in the program's grammar (drive letters and backslashes;
// slashes are accepted too).
//
// Command lines: switches and the command come first, then the archive,
// then what depends on the command (a directory ending in a separator,
// member names, "@" followed by the path of a response file). Everything
// after the archive is a name, never a switch, except where a library says
// otherwise; every line of a response file is one name (a line wrapped in
// double quotes loses them). A library never shows a window: when it needs
// an answer it calls back into the program.
//
// One loaded instance runs one call at a time; the running flag says
// whether a command is under way.

#include <cstddef>
#include <cstdint>

/// A window of the program; the libraries only pass it back to callbacks.
using ArchiverWindow = void*;
/// An open archive listing (OpenArchive); nullptr is none.
using ArchiveHandle = void*;

/// A time as Windows counts it: 100-nanosecond units since 1601-01-01 UTC.
struct ArchiverFileTime {
    std::uint32_t lowDateTime;
    std::uint32_t highDateTime;
};

#pragma pack(push, 1)

/// One member, filled by FindFirst and FindNext. Callers reserve the
/// whole record; the program reads the size and the name, and asks
/// GetOriginalSizeEx and GetFileNameEx for what the record cannot hold.
struct ArchiveMemberInfo {
    std::uint32_t originalSize;    ///< bytes when extracted, at most 0xFFFFFFFF (GetOriginalSizeEx: all)
    std::uint32_t compressedSize;  ///< bytes in the archive, at most 0xFFFFFFFF
    std::uint32_t crc;             ///< the format's own check value
    std::uint32_t reserved1;
    std::uint16_t ratio;  ///< compressed size per mille of the original
    std::uint16_t dosDate;
    std::uint16_t dosTime;
    std::uint32_t attributes;  ///< FILE_ATTRIBUTE bits
    /// Member path, '/' between levels, NUL-terminated; empty when the path
    /// is longer than the field holds (GetFileNameEx: every path whole).
    char fileName[513];
    char method[8];            ///< the format's method name ("-lh5-", "deflate", ...)
    char reserved2[13];
};
static_assert(sizeof(ArchiveMemberInfo) == 560);
static_assert(offsetof(ArchiveMemberInfo, fileName) == 26);

/// What a progress callback is told.
struct ArchiverProgressInfo {
    std::uint32_t fileSize;   ///< bytes of the current file (at most 0xFFFFFFFF)
    std::uint32_t writeSize;  ///< bytes of it done so far
    char fileName[513];       ///< member path, NUL-terminated
    char reserved[7];
};
static_assert(offsetof(ArchiverProgressInfo, fileName) == 8);

/// What the member callback of UNLHA32 is told before a member is
/// extracted; the callback may write a new destination.
struct ArchiverEnumMemberInfo {
    std::uint32_t recordSize;  ///< sizeof(ArchiverEnumMemberInfo)
    std::uint32_t stage;       ///< kArchiverEnumExtract
    std::uint32_t originalSize;
    std::uint32_t compressedSize;
    std::uint32_t attributes;
    std::uint32_t crc;
    char reserved1[6];
    ArchiverFileTime creationTime;
    ArchiverFileTime accessTime;
    ArchiverFileTime writeTime;
    char memberName[516];   ///< member path, '/' between levels, NUL-terminated
    char destination[516];  ///< program path the member goes to; writable, NUL-terminated
    char reserved2[2];
};
static_assert(offsetof(ArchiverEnumMemberInfo, stage) == 4);
static_assert(offsetof(ArchiverEnumMemberInfo, creationTime) == 30);
static_assert(offsetof(ArchiverEnumMemberInfo, accessTime) == 38);
static_assert(offsetof(ArchiverEnumMemberInfo, writeTime) == 46);
static_assert(offsetof(ArchiverEnumMemberInfo, memberName) == 54);
static_assert(offsetof(ArchiverEnumMemberInfo, destination) == 570);

#pragma pack(pop)

/// Answers of the entries. Command answers 0 or one of the errors; the
/// listing calls answer 0 for a member, kArchiverEndOfList after the last
/// one, or an error.
enum ArchiverResult : std::int32_t {
    kArchiverOk = 0,
    kArchiverEndOfList = -1,
    kArchiverErrorCommand = 0x8001,     ///< unknown command or switch, no archive named
    kArchiverErrorNotArchive = 0x8002,  ///< not an archive this library reads
    kArchiverErrorRead = 0x8003,        ///< the archive or a response file cannot be read, or is damaged
    kArchiverErrorWrite = 0x8004,       ///< a file or the archive cannot be written
    kArchiverErrorBadData = 0x8005,     ///< member data do not match their check value
    /// A member was refused (absolute, "..", a drive, a link, a device), or
    /// a name to be stored that the archive would not list as itself.
    kArchiverErrorUnsafeName = 0x8006,
    kArchiverErrorTooLarge = 0x8007,    ///< a name too long for a header or a callback's record
    kArchiverErrorNotSupported = 0x8008,
    kArchiverErrorHandle = 0x8009,   ///< not an open archive handle
    kArchiverErrorProgram = 0x800A,  ///< the outside program the library runs failed
    kArchiverErrorSource = 0x800B,   ///< a file to be added cannot be read
    kArchiverErrorCancelled = 0x8020,
};

/// Stages of a progress report.
enum ArchiverProgressState : std::uint32_t {
    kArchiverProgressBegin = 0,  ///< a member starts
    kArchiverProgressWrite = 1,  ///< part of it is done
    kArchiverProgressEnd = 2,    ///< it is done
};

/// The message number passed to progress callbacks.
constexpr std::uint32_t kArchiverProgressMessage = 0x8A00;

/// The stage of ArchiverEnumMemberInfo: a member is about to be extracted.
constexpr std::uint32_t kArchiverEnumExtract = 5;

/// Progress during a command. UNLHA32 and CAB32 abort the command when the
/// callback answers 0; UNZIP32 and TAR32 abort it when it answers anything
/// else. An aborted command answers kArchiverErrorCancelled.
using ArchiverProgressCallback = std::int32_t (*)(ArchiverWindow window, std::uint32_t message, std::uint32_t state,
                                                  ArchiverProgressInfo* info);
/// Asked before each member UNLHA32 extracts: 1 extracts it (to the
/// destination in the record, which the callback may change to another
/// path in the same destination folder), 0 skips it.
using ArchiverEnumMembersCallback = std::int32_t (*)(ArchiverEnumMemberInfo* info);
/// Asked by UNLHA32's rename command for each member, and once for a
/// folder the command names whole ("dir\*.*"), whose `oldName` is then the
/// folder's path: 1 renames the member or the folder with everything below
/// it to the NUL-terminated name written into `newName` (at most
/// `newNameSize` bytes), 0 leaves it, -1 cancels the command.
using ArchiverRenameCallback = std::int32_t (*)(ArchiverWindow window, const char* oldName, char* newName,
                                                std::uint32_t newNameSize);

/// Every entry a library can offer; a library leaves null what it does not
/// offer. The names are the entries' names without the library's prefix.
struct ArchiverEntries {
    /// The command entry (named by the prefix alone): runs a command line;
    /// the output is written into `output` (at most `outputSize` bytes,
    /// NUL-terminated, lines ending in "\n"). An output too long for it is
    /// shortened by whole lines, the refusals and failures kept before the
    /// members done, with a last line saying how many lines were left out;
    /// GetOutputEx gives it whole.
    std::int32_t (*command)(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize);
    /// ISH32's command entries, "" and "Ex": the command line comes in and
    /// the output goes out in the same buffer.
    std::int32_t (*ishCommand)(ArchiverWindow window, char* buffer);
    std::int32_t (*ishCommandEx)(ArchiverWindow window, char* buffer);
    /// "GetVersion": the version times 100.
    std::uint16_t (*getVersion)();
    /// "GetRunning": non-zero while a command runs.
    std::int32_t (*getRunning)();
    /// "CheckArchive": non-zero when the library reads `file` (mode is not used).
    std::int32_t (*checkArchive)(const char* file, std::int32_t mode);
    /// "ConfigDialog": the libraries have no settings; the buffer is left as it is.
    std::int32_t (*configDialog)(ArchiverWindow window, char* buffer, std::int32_t mode);
    /// "GetBackGroundMode", "SetBackGroundMode": a flag kept for the caller.
    std::int32_t (*getBackGroundMode)();
    std::int32_t (*setBackGroundMode)(std::int32_t mode);
    /// "SetOwnerWindowEx", "KillOwnerWindowEx", "ClearOwnerWindow": install
    /// and remove the progress callback; answer non-zero on success.
    std::int32_t (*setOwnerWindowEx)(ArchiverWindow window, ArchiverProgressCallback callback);
    std::int32_t (*killOwnerWindowEx)(ArchiverWindow window);
    std::int32_t (*clearOwnerWindow)();
    /// "OpenArchive": opens a listing (mode is not used); nullptr on failure.
    ArchiveHandle (*openArchive)(ArchiverWindow window, const char* file, std::uint32_t mode);
    /// "CloseArchive": 0 on success.
    std::int32_t (*closeArchive)(ArchiveHandle archive);
    /// "FindFirst": the first member matching the wildcard `pattern` ('*'
    /// and '?', ASCII case ignored; "*" and "*.*" match every member).
    std::int32_t (*findFirst)(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info);
    /// "FindNext": the next member matching the pattern of FindFirst.
    std::int32_t (*findNext)(ArchiveHandle archive, ArchiveMemberInfo* info);
    /// "GetAttribute": the FILE_ATTRIBUTE bits of the current member; -1 without one.
    std::int32_t (*getAttribute)(ArchiveHandle archive);
    /// UNLHA32's "GetCreateTimeEx", "GetAccessTimeEx", "GetWriteTimeEx": the
    /// time of the current member (UTC); non-zero on success.
    std::int32_t (*getCreateTimeEx)(ArchiveHandle archive, ArchiverFileTime* time);
    std::int32_t (*getAccessTimeEx)(ArchiveHandle archive, ArchiverFileTime* time);
    std::int32_t (*getWriteTimeEx)(ArchiveHandle archive, ArchiverFileTime* time);
    /// UNZIP32's "GetCreateTime", "GetAccessTime", "GetWriteTime": seconds
    /// since 1970-01-01 UTC; -1 when the member has none.
    std::int64_t (*getCreateTime)(ArchiveHandle archive);
    std::int64_t (*getAccessTime)(ArchiveHandle archive);
    std::int64_t (*getWriteTime)(ArchiveHandle archive);
    /// TAR32's and CAB32's "GetDate", "GetTime": the local MS-DOS date or
    /// time word of the current member; -1 without one.
    std::int32_t (*getDate)(ArchiveHandle archive);
    std::int32_t (*getTime)(ArchiveHandle archive);
    /// UNLHA32's "SetEnumMembersProc", "ClearEnumMembersProc", "SetRenameProc".
    std::int32_t (*setEnumMembersProc)(ArchiverEnumMembersCallback callback);
    std::int32_t (*clearEnumMembersProc)();
    std::int32_t (*setRenameProc)(ArchiverRenameCallback callback);
    /// "GetOriginalSizeEx": the size of the current member when extracted,
    /// also beyond the 32 bits of the find record; non-zero on success.
    std::int32_t (*getOriginalSizeEx)(ArchiveHandle archive, std::uint64_t* size);
    /// "GetFileNameEx": the path of the current member, whole however long
    /// it is: at most `size` bytes, NUL included, go to `name`. Answers the
    /// path's length in bytes without the NUL (the whole path was given
    /// when that is below `size`), or -1 without a current member.
    std::int32_t (*getFileNameEx)(ArchiveHandle archive, char* name, std::uint32_t size);
    /// "GetOutputEx": the whole output of the last command, however much
    /// the command's buffer could not hold: at most `size` bytes, NUL
    /// included, go to `output` (cut on a character boundary). Answers the
    /// output's length in bytes without the NUL.
    std::int32_t (*getOutputEx)(char* output, std::uint32_t size);
};

/// The one function every library exports: its table, which lives as long
/// as the library stays loaded.
using ArchiverGetEntriesProc = const ArchiverEntries* (*)();
constexpr const char* kArchiverGetEntries = "ArchiverGetEntries";

#define ARCHIVER_EXPORT extern "C" __attribute__((visibility("default")))
