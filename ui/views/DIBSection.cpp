#include "ui/views/DIBSection.h"

#include "platform/FileApi.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

// The whole file at `path` when it is a regular file of a bitmap's size.
// It is read here rather than by the image reader, which would open a pipe
// and wait on it: plat opens nothing but regular files, and never waits
// while opening, even when a pipe took the file's place since it looked.
bool ReadBitmapFile(const std::string& path, QByteArray& bytes)
{
    const plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (file == plat::INVALID_HANDLE_VALUE)
        return false;
    // A folder opened for its times, or a pipe come in its place, is 0 long.
    plat::LONGLONG size = 0;
    bool read = plat::GetFileSizeEx(file, &size) && size >= DIBSection::kMinFileSize &&
                size <= DIBSection::kMaxFileSize;
    if (read) {
        bytes.resize(static_cast<qsizetype>(size));
        plat::DWORD done = 0;
        read = plat::ReadFile(file, bytes.data(), static_cast<plat::DWORD>(size), &done) && done == size;
    }
    plat::CloseHandle(file);
    return read;
}

}  // namespace

bool DIBSection::Load(const std::string& path)
{
    m_image = QImage();
    QByteArray bytes;
    if (!ReadBitmapFile(path, bytes))
        return false;
    QBuffer buffer(&bytes);
    // Bitmap files only: the reader must not guess another format from
    // the contents.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    if (reader.read(&m_image))
        return true;
    m_image = QImage();
    return false;
}
