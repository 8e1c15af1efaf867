#pragma once
// The small icon of an item, shared by counted pointer between the items and
// lists that show it. It holds what the user interface needs to draw the icon
// (an image in plain memory, or a key naming an icon), never a toolkit
// object, so that the last holder may let go of it on any thread.
//
// Immutable after construction.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZQIconHandle {
public:
    /// An icon the user interface looks up by `key`: a MIME type name or one
    /// of the icon reader's own keys (ZQDelayIconReader).
    explicit ZQIconHandle(std::string key) : m_key(std::move(key)) {}
    /// An image of `width` x `height` pixels, 0xAARRGGBB, row by row.
    ZQIconHandle(int width, int height, std::vector<std::uint32_t> pixels)
        : m_width(width), m_height(height), m_pixels(std::move(pixels))
    {
    }

    const std::string& GetKey() const { return m_key; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<std::uint32_t>& GetPixels() const { return m_pixels; }

private:
    std::string m_key;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
