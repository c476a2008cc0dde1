#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Holds any difference of two ints and every term of the line stepping.
using Wide = std::int64_t;

// The square a pen paints around each line pixel: `before` pixels to the left and above it,
// `after` to the right and below.
struct Footprint {
    Wide before;
    Wide after;
};

Footprint FootprintOf(const TPen& pen)
{
    const Wide before = (pen.Width() - 1) / 2;
    return {before, pen.Width() - 1 - before};
}

// Fills [left, right) x [top, bottom) clipped to the raster; false when nothing of it is inside.
bool FillClipped(TRaster& raster, Wide left, Wide top, Wide right, Wide bottom, TColor color)
{
    left = std::max<Wide>(left, 0);
    top = std::max<Wide>(top, 0);
    right = std::min<Wide>(right, raster.Width());
    bottom = std::min<Wide>(bottom, raster.Height());
    if (left >= right || top >= bottom)
        return false;
    raster.Fill(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                static_cast<int>(bottom), color);
    return true;
}

// The half-open line from `from` to `to`, painted as the comments on TCanvas::LineTo describe.
bool DrawLine(TRaster& raster, const TPen& pen, TColor gapColor, TPoint from, TPoint to)
{
    const Wide dx = Wide{to.x} - from.x;
    const Wide dy = Wide{to.y} - from.y;
    if (dx == 0 && dy == 0)
        return false;
    const bool xMajor = std::max(dx, -dx) >= std::max(dy, -dy);

    // Along the major axis from the lower end to the higher one, whichever way the line runs.
    Wide major0 = xMajor ? from.x : from.y;
    Wide minor0 = xMajor ? from.y : from.x;
    Wide major1 = xMajor ? to.x : to.y;
    Wide minor1 = xMajor ? to.y : to.x;
    const bool endIsLower = major1 < major0;
    if (endIsLower) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    const Wide run = major1 - major0;   // 1 ... 2^32 - 1
    const Wide rise = minor1 - minor0;  // |rise| <= run

    // Only the steps whose square can reach the raster, without the end pixel.
    const Footprint footprint = FootprintOf(pen);
    const Wide extent = xMajor ? raster.Width() : raster.Height();
    const Wide first = std::max(endIsLower ? major0 + 1 : major0, -footprint.after);
    const Wide last = std::min(endIsLower ? major1 : major1 - 1, extent - 1 + footprint.before);
    if (first > last)
        return false;

    // The exact minor offset at step m is (m - major0) * rise / run = q + r / run with
    // 0 <= r < run. Both factors are below 2^32, so the first product fits 64 bits unsigned;
    // after it, stepping adds rise to r and carries.
    const auto steps = static_cast<std::uint64_t>(first - major0);
    const auto magnitude = steps * static_cast<std::uint64_t>(std::max(rise, -rise));
    Wide q = static_cast<Wide>(magnitude / static_cast<std::uint64_t>(run));
    Wide r = static_cast<Wide>(magnitude % static_cast<std::uint64_t>(run));
    if (rise < 0) {
        q = -q;
        if (r != 0) {
            --q;
            r = run - r;
        }
    }

    const bool dotted = pen.Style() == psDot && pen.Width() == 1;
    bool painted = false;
    for (Wide m = first; m <= last; ++m) {
        // Nearest pixel; at r / run = 1/2 exactly the smaller coordinate.
        const Wide minor = minor0 + q + (2 * r > run ? 1 : 0);
        const TColor color = dotted && (m & 1) != 0 ? gapColor : pen.Color();
        const Wide x = xMajor ? m : minor;
        const Wide y = xMajor ? minor : m;
        painted |= FillClipped(raster, x - footprint.before, y - footprint.before,
                               x + footprint.after + 1, y + footprint.after + 1, color);
        r += rise;
        if (r >= run) {
            r -= run;
            ++q;
        } else if (r < 0) {
            r += run;
            --q;
        }
    }
    return painted;
}

} // namespace

void TCanvas::MoveTo(int x, int y) noexcept
{
    m_position = {x, y};
}

void TCanvas::LineTo(int x, int y) noexcept
{
    const TPoint from = m_position;
    m_position = {x, y};
    if (DrawLine(m_raster, m_pen, m_brush.Color(), from, m_position) && m_onChange)
        m_onChange();
}

void TCanvas::FillRect(const TRect& rect) noexcept
{
    if (FillClipped(m_raster, rect.left, rect.top, rect.right, rect.bottom, m_brush.Color()) && m_onChange)
        m_onChange();
}
