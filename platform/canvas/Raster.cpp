/*
 * Keeps a raster's pixels as one row-major array of 32-bit words, row after row without padding.
 * Each write here goes through Word, which forces the top byte to FF, and Pixel masks that byte
 * off again, so callers see plain 24-bit colours. Pixel demands coordinates inside the raster,
 * while SetPixel and Fill drop whatever lies outside it.
 */
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

// The word of a colour: opaque, as a screen's 32-bit RGB pixels are.
constexpr std::uint32_t Opaque = 0xFF000000;

std::uint32_t Word(TColor color) { return Opaque | (color & 0xFFFFFF); }

} // namespace

TRaster::TRaster(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Word(clWhite))
{
    assert(width > 0 && height > 0);
}

TRaster TRaster::FromScreenWords(const std::uint32_t* words, int width, int height, std::ptrdiff_t wordsPerLine)
{
    assert(wordsPerLine >= width);
    TRaster raster(width, height);
    auto pixel = raster.m_pixels.begin();
    for (int y = 0; y < height; ++y) {
        // The source steps by wordsPerLine, which may exceed width; the extra words are skipped,
        // since the destination has no gaps.
        const std::uint32_t* line = words + y * wordsPerLine;
        for (int x = 0; x < width; ++x)
            *pixel++ = Word(line[x]);
    }
    return raster;
}

TColor TRaster::Pixel(int x, int y) const noexcept
{
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
    return m_pixels[static_cast<std::size_t>(y * m_width + x)] & 0xFFFFFF;
}

void TRaster::SetPixel(int x, int y, TColor color) noexcept
{
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = Word(color);
}

void TRaster::Fill(int left, int top, int right, int bottom, TColor color) noexcept
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    // A span clipped away would give std::fill a reversed range: at width 10, columns 12 to 20
    // become 12 to 10.
    if (left >= right)
        return;
    const std::uint32_t word = Word(color);
    for (int y = top; y < bottom; ++y) {
        auto row = m_pixels.begin() + y * m_width;
        std::fill(row + left, row + right, word);
    }
}
