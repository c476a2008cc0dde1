#pragma once

// A 32-bit RGB raster and the canvas that draws on it: a pen for lines, a brush for fills.
// Plain C++: it knows no window and no toolkit. A picture control shows the raster and learns
// of changes through the canvas's change hook; the canvas itself never repaints anything.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// 0xRRGGBB.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;   // red = green = blue = 128
inline constexpr TColor clGreen = 0x008000;  // green = 128
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

// Pixels in rows from the top, one 32-bit word each, 0xFFRRGGBB, no padding: the screen's
// own format wherever the program runs (a 32-bit RGB image, a top-down 32-bit bitmap), so that
// showing the raster copies it as it is. Created white.
class TRaster {
public:
    TRaster(int width, int height);

    // A copy of a picture in the screen's format, as a toolkit hands one over: `height` rows
    // from the top, each of `width` words 0x..RRGGBB, a row starting `wordsPerLine` words after
    // the one before it. The words' top byte, alpha or nothing, is not kept: the copy is opaque.
    // Precondition: width and height above 0, wordsPerLine at least width.
    static TRaster FromScreenWords(const std::uint32_t* words, int width, int height, std::ptrdiff_t wordsPerLine);

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    int BytesPerLine() const noexcept { return m_width * static_cast<int>(sizeof(std::uint32_t)); }
    // The words of the rows from the top; each word's top byte is 0xFF.
    const std::uint32_t* Words() const noexcept { return m_pixels.data(); }
    const std::uint8_t* Bits() const noexcept { return reinterpret_cast<const std::uint8_t*>(m_pixels.data()); }
    // For drawing that the canvas cannot do (a toolkit's text), which must keep each word's top
    // byte 0xFF.
    std::uint32_t* Words() noexcept { return m_pixels.data(); }

    // Precondition: the point lies inside the raster.
    TColor Pixel(int x, int y) const noexcept;
    // Points outside the raster are ignored.
    void SetPixel(int x, int y, TColor color) noexcept;
    // Left and top edges inside, right and bottom outside; clipped to the raster.
    void Fill(int left, int top, int right, int bottom, TColor color) noexcept;

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

enum TPenStyle { psSolid, psDot };

class TCanvas;

// Colour, style and width of the canvas's lines; they persist from one line to the next.
// Setting a property to the value it already has changes nothing. A width below 1 is 1.
class TPen {
public:
    TColor Color() const noexcept { return m_color; }
    TPenStyle Style() const noexcept { return m_style; }
    int Width() const noexcept { return m_width; }
    void SetColor(TColor color) noexcept { m_color = color; }
    void SetStyle(TPenStyle style) noexcept { m_style = style; }
    void SetWidth(int width) noexcept { m_width = width < 1 ? 1 : width; }

private:
    TColor m_color = clBlack;
    TPenStyle m_style = psSolid;
    int m_width = 1;
};

// Only the solid style exists; the canvas fills with it and paints the gaps of dotted lines in
// its colour.
class TBrush {
public:
    TColor Color() const noexcept { return m_color; }
    void SetColor(TColor color) noexcept { m_color = color; }

private:
    TColor m_color = clWhite;
};

struct TPoint {
    int x;
    int y;
    friend bool operator==(TPoint, TPoint) = default;
};

struct TRect {
    int left, top, right, bottom;  // left and top inside, right and bottom outside
};

class TCanvas {
public:
    explicit TCanvas(TRaster& raster) noexcept : m_raster(raster) {}

    TPen& Pen() noexcept { return m_pen; }
    TBrush& Brush() noexcept { return m_brush; }
    const TRaster& Raster() const noexcept { return m_raster; }

    TPoint PenPos() const noexcept { return m_position; }
    void MoveTo(int x, int y) noexcept;

    // From the current position to (x, y), which becomes current; (x, y) itself is not painted,
    // so a polyline paints each joint once, as the start of the next segment. Any coordinates
    // are accepted; what falls outside the raster is clipped.
    //
    // Rasterisation: for every whole step along the major axis (x where |dx| >= |dy|, else y)
    // the line covers the pixel nearest to the exact line, a tie going to the smaller minor
    // coordinate. That depends on the exact line alone, so A to B and B to A cover the same
    // pixels but for the end pixel each leaves out.
    //
    // Dots: a dotted pen of width 1 paints the pen colour where the major coordinate is even
    // and the brush colour where it is odd. The pattern belongs to the raster, not to the
    // line's start, so it reads the same in either direction and dotted lines that cross at
    // even coordinates share their dot.
    //
    // Width: a pen of width w paints the w x w square of each line pixel, reaching (w - 1) / 2
    // pixels left and up and the rest right and down (width 2: the pixel, its right and lower
    // neighbours and the one diagonally between). A square has no direction, so reversed lines
    // match and a joint is as wide as the segments it joins. Wider than 1 it is solid whatever
    // its style.
    void LineTo(int x, int y) noexcept;

    // Left and top edges inside, right and bottom outside, in the brush colour. A rectangle
    // whose right is not beyond its left, or whose bottom is not below its top, is empty.
    void FillRect(const TRect& rect) noexcept;

    // Called once after every drawing call that painted a pixel of the raster (whatever colour
    // it had), so that whoever shows the raster can schedule a repaint; it must not draw or
    // throw. Not called for moves, pen or brush changes, or drawing clipped away entirely.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    TRaster& m_raster;
    TPen m_pen;
    TBrush m_brush;
    TPoint m_position{0, 0};
    std::function<void()> m_onChange;
};
