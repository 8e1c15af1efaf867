#pragma once
// One wallpaper picture loaded from a bitmap (.bmp) file, shared by the
// views that show the same file through the bitmap cache (DIBManager).
// Immutable once loaded. User-interface thread only.

#include <QImage>

#include <string>

class DIBSection {
public:
    DIBSection() = default;
    virtual ~DIBSection() = default;
    DIBSection(const DIBSection&) = delete;
    DIBSection& operator=(const DIBSection&) = delete;

    /// Reads the bitmap file at `path` (program grammar); false, and the
    /// picture empty, when it is missing or not a bitmap file.
    bool Load(const std::string& path);

    const QImage& Image() const { return m_image; }
    bool IsEmpty() const { return m_image.isNull(); }

private:
    QImage m_image;
};
