#pragma once
// One wallpaper picture loaded from a bitmap (.bmp) file, shared by the
// views that show the same file through the bitmap cache (DIBManager).
// Immutable once loaded. User-interface thread only.

#include <QImage>

#include <cstdint>
#include <string>

class DIBSection {
public:
    /// The sizes a bitmap file can have: its two headers at the least, and
    /// no more than the image reader decodes (256 MB of pixels).
    static constexpr std::int64_t kMinFileSize = 26;
    static constexpr std::int64_t kMaxFileSize = std::int64_t{256} << 20;

    DIBSection() = default;
    virtual ~DIBSection() = default;
    DIBSection(const DIBSection&) = delete;
    DIBSection& operator=(const DIBSection&) = delete;

    /// Reads the bitmap file at `path` (program grammar); false, and the
    /// picture empty, unless it is a regular file of a bitmap's size that
    /// decodes as a bitmap. Nothing else is read: a pipe, a device or a
    /// folder is refused without waiting on it.
    bool Load(const std::string& path);

    const QImage& Image() const { return m_image; }
    bool IsEmpty() const { return m_image.isNull(); }

private:
    QImage m_image;
};
