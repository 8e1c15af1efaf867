/*
 * Gives libmspack a file-access table whose Open reads host files and routes a write-open of the
 * reserved name to the DataSink held in the shared CabSystem. The reader searches the file for
 * cabinets, flattens their file lists into one index, and builds Members from it. Extract sets the
 * sink just before calling libmspack and clears it after, so the reserved name finds a sink only
 * during Extract. libmspack's error codes are mapped to archiver codes.
 */
#include "archivers/cab/CabReader.h"

#include "archivers/core/MemberName.h"
#include "archivers/core/TextCodec.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mspack.h>

namespace zqarc {
namespace {

// The name under which libmspack opens the member being extracted.
constexpr char kSinkName[] = "\x01zqarc-sink";

// What libmspack holds for an open file: a host file, or the sink.
struct OpenFile {
    std::FILE* file = nullptr;
    DataSink* sink = nullptr;
    bool failed = false;
};

}  // namespace

// libmspack's file access, with the sink of the member being extracted.
struct CabSystem {
    struct mspack_system functions;  // first, so that libmspack's pointer is ours
    DataSink* sink = nullptr;
};

namespace {

struct mspack_file* Open(struct mspack_system* self, const char* name, int mode)
{
    // The pointer libmspack passes back is the table given to it in the constructor,
    // m_system->functions.
    auto* system = reinterpret_cast<CabSystem*>(self);
    auto* open = new OpenFile;
    // Any other write name, and any mode other than read, gets nullptr, so libmspack cannot create
    // or change files by name.
    if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, kSinkName) == 0) {
        open->sink = system->sink;
    } else if (mode == MSPACK_SYS_OPEN_READ) {
        open->file = std::fopen(name, "rbe");
    }
    if (open->sink == nullptr && open->file == nullptr) {
        delete open;
        return nullptr;
    }
    return reinterpret_cast<struct mspack_file*>(open);
}

// On a damaged cabinet libmspack may pass a file it could not open
// (none): each call then fails as a file that cannot be read would.

void Close(struct mspack_file* file)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    if (open == nullptr)
        return;
    if (open->file != nullptr)
        std::fclose(open->file);
    delete open;
}

int Read(struct mspack_file* file, void* buffer, int bytes)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    if (open == nullptr || open->file == nullptr || bytes < 0)
        return -1;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(bytes), open->file);
    // A short read at end of file returns the bytes read; only a stream error gives -1.
    return std::ferror(open->file) != 0 ? -1 : static_cast<int>(got);
}

int Write(struct mspack_file* file, void* buffer, int bytes)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    // After one sink write fails, each later write fails without calling the sink again.
    if (open == nullptr || open->sink == nullptr || bytes < 0 || open->failed)
        return -1;
    if (!open->sink->Write(buffer, static_cast<std::size_t>(bytes))) {
        open->failed = true;
        return -1;
    }
    return bytes;
}

int Seek(struct mspack_file* file, off_t offset, int mode)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    if (open == nullptr || open->file == nullptr)
        return -1;
    // Any mode other than start or current is taken as from the end.
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::fseeko(open->file, offset, whence) == 0 ? 0 : -1;
}

off_t Tell(struct mspack_file* file)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    return open == nullptr || open->file == nullptr ? -1 : ::ftello(open->file);
}

// libmspack's messages are discarded.
void Message(struct mspack_file*, const char*, ...) {}

void* Alloc(struct mspack_system*, std::size_t bytes)
{
    return std::malloc(bytes);
}

void Free(void* pointer)
{
    std::free(pointer);
}

void Copy(void* from, void* to, std::size_t bytes)
{
    // memmove, so overlapping ranges are copied correctly.
    std::memmove(to, from, bytes);
}

// Open, read and seek failures become read errors, a write failure a write error, and every other
// code bad data.
int ErrorFor(int mspackError)
{
    switch (mspackError) {
    case MSPACK_ERR_OK:
        return kArchiverOk;
    case MSPACK_ERR_WRITE:
        return kArchiverErrorWrite;
    case MSPACK_ERR_OPEN:
    case MSPACK_ERR_READ:
    case MSPACK_ERR_SEEK:
        return kArchiverErrorRead;
    default:
        return kArchiverErrorBadData;
    }
}

// Whether the file at `host` begins as a cabinet does ("MSCF" and four
// zero bytes).
bool StartsAsCabinet(const std::string& host)
{
    std::FILE* file = std::fopen(host.c_str(), "rbe");
    if (file == nullptr)
        return false;
    char start[8] = {};
    const bool read = std::fread(start, 1, sizeof start, file) == sizeof start;
    std::fclose(file);
    return read && std::memcmp(start, "MSCF\0\0\0\0", sizeof start) == 0;
}

// CAB times are local calendar fields.
plat::FILETIME TimeOf(const struct mscabd_file& file)
{
    plat::SYSTEMTIME local;
    local.wYear = static_cast<plat::WORD>(file.date_y);
    local.wMonth = static_cast<plat::WORD>(file.date_m);
    local.wDay = static_cast<plat::WORD>(file.date_d);
    local.wHour = static_cast<plat::WORD>(file.time_h);
    local.wMinute = static_cast<plat::WORD>(file.time_m);
    local.wSecond = static_cast<plat::WORD>(file.time_s);
    plat::FILETIME asLocal;
    plat::FILETIME utc;
    // When either conversion fails the zero FILETIME is returned.
    if (!plat::SystemTimeToFileTime(&local, &asLocal) || !plat::LocalFileTimeToFileTime(&asLocal, &utc))
        return {};
    return utc;
}

}  // namespace

CabReader::CabReader(const std::string& path) : m_system(std::make_unique<CabSystem>())
{
    // The entries follow struct mspack_system's order; the last field is left null.
    m_system->functions = {Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};
    m_host = plat::ToHost(path);
    m_decompressor = mspack_create_cab_decompressor(&m_system->functions);
    // With no decompressor or an empty host path the reader has no cabinets and is not damaged, so
    // callers report "not an archive".
    if (m_decompressor == nullptr || m_host.empty())
        return;
    // search scans the whole file, so cabinets found after other data are listed too, chained
    // through next.
    m_cabinets = m_decompressor->search(m_decompressor, m_host.c_str());
    for (struct mscabd_cabinet* cabinet = m_cabinets; cabinet != nullptr; cabinet = cabinet->next) {
        for (struct mscabd_file* file = cabinet->files; file != nullptr; file = file->next)
            m_files.push_back(file);
    }
    // Damaged only when nothing was found and the file still starts as a cabinet; any other empty
    // result means "not an archive".
    m_damaged = m_cabinets == nullptr && StartsAsCabinet(m_host);
}

CabReader::~CabReader()
{
    if (m_decompressor != nullptr) {
        // Closing the cabinet list also releases the mscabd_file records that m_files points into.
        if (m_cabinets != nullptr)
            m_decompressor->close(m_decompressor, m_cabinets);
        mspack_destroy_cab_decompressor(m_decompressor);
    }
}

Member CabReader::MemberAt(std::size_t index) const
{
    // `index` must be below Count(); it is not checked.
    const struct mscabd_file& file = *m_files[index];
    Member member;
    SetMemberPath(member, DecodeArchiveText(file.filename != nullptr ? file.filename : ""));
    member.size = file.length;
    // Only the read-only, hidden, system and archive bits pass through.
    member.attributes = static_cast<plat::DWORD>(file.attribs) &
                        (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM |
                         plat::FILE_ATTRIBUTE_ARCHIVE);
    member.write = TimeOf(file);
    member.permissions = (file.attribs & MSCAB_ATTRIB_EXEC) != 0 ? 0755 : 0;
    member.method = "cab";
    member.index = index;
    return member;
}

int CabReader::Extract(std::size_t index, DataSink& sink)
{
    // libmspack's Open reads this field when it opens kSinkName for writing.
    m_system->sink = &sink;
    const int result = m_decompressor->extract(m_decompressor, m_files[index], kSinkName);
    m_system->sink = nullptr;
    return ErrorFor(result);
}

}  // namespace zqarc
