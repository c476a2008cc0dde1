#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

constexpr int BytesPerPixel = 3;

} // namespace

TRaster::TRaster(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel, 0xFF)
{
    assert(width > 0 && height > 0);
}

TColor TRaster::Pixel(int x, int y) const noexcept
{
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
    const std::uint8_t* pixel = &m_pixels[static_cast<std::size_t>(y * BytesPerLine() + x * BytesPerPixel)];
    return TColor{pixel[0]} << 16 | TColor{pixel[1]} << 8 | TColor{pixel[2]};
}

void TRaster::SetPixel(int x, int y, TColor color) noexcept
{
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return;
    std::uint8_t* pixel = &m_pixels[static_cast<std::size_t>(y * BytesPerLine() + x * BytesPerPixel)];
    pixel[0] = static_cast<std::uint8_t>(color >> 16);
    pixel[1] = static_cast<std::uint8_t>(color >> 8);
    pixel[2] = static_cast<std::uint8_t>(color);
}

void TRaster::Fill(int left, int top, int right, int bottom, TColor color) noexcept
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    const auto red = static_cast<std::uint8_t>(color >> 16);
    const auto green = static_cast<std::uint8_t>(color >> 8);
    const auto blue = static_cast<std::uint8_t>(color);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = &m_pixels[static_cast<std::size_t>(y * BytesPerLine() + left * BytesPerPixel)];
        for (int x = left; x < right; ++x) {
            *pixel++ = red;
            *pixel++ = green;
            *pixel++ = blue;
        }
    }
}
