#include "chart/Chart.h"

#include "platform/numeric/Exceptions.h"
#include "platform/numeric/Extended.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <utility>
#include <cstdint>
#include <limits>

namespace {

// A 20 x 20 cell: 20 columns of the relative time, 10 rows of U = 0.1 each.
constexpr int GridStep = 20;
// Every fifth vertical line (x = 100, 200, 300, 400) stands under an axis value and is black.
constexpr int AxisLineEvery = 5;
// U = 1 spans the grid's height.
constexpr int PixelsPerUnitU = GridHeight;
// U = 0 lands two pixels below the grid's bottom line, outside the raster, so the flat stretch
// of a curve before t1 + t2 does not show.
constexpr int CurveBaseline = GridHeight + 2;
// The grid is drawn 1 wide, the only width at which a dotted pen shows dots.
constexpr int GridPenWidth = 1;
// Curves show two pixels wide; the pen stays dotted, which a wide pen draws solid.
constexpr int CurvePenWidth = 2;

} // namespace

namespace {

// The grid's lines in the order they are drawn: 21 vertical, then 11 horizontal, each from one
// end to the other (the far end's pixel left out, as a line leaves it), with its colour.
template <typename Draw>
void ForEachGridLine(Draw draw)
{
    for (int i = 0; i <= GridWidth / GridStep; ++i)
        draw(TPoint{i * GridStep, 0}, TPoint{i * GridStep, GridHeight}, i > 0 && i % AxisLineEvery == 0 ? clBlack : clGray);
    for (int j = 0; j <= GridHeight / GridStep; ++j)
        draw(TPoint{0, j * GridStep}, TPoint{GridWidth, j * GridStep}, clGray);
}

} // namespace

void DrawGrid(TCanvas& canvas)
{
    TPen& pen = canvas.Pen();
    pen.SetStyle(psDot);
    ForEachGridLine([&](TPoint from, TPoint to, TColor colour) {
        pen.SetColor(colour);
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    });
    pen.SetWidth(CurvePenWidth);
    pen.SetColor(clBlack);
}

void DrawGridSvg(TSvgDocument& svg)
{
    ForEachGridLine([&](TPoint from, TPoint to, TColor colour) {
        // Through the middle of the pixels: half a unit across the line.
        const bool vertical = from.x == to.x;
        const int x1 = 2 * from.x + (vertical ? 1 : 0);
        const int y1 = 2 * from.y + (vertical ? 0 : 1);
        const int x2 = 2 * to.x + (vertical ? 1 : 0);
        const int y2 = 2 * to.y + (vertical ? 0 : 1);
        svg.Line(x1, y1, x2, y2, clWhite);
        svg.Line(x1, y1, x2, y2, colour, TSvgDocument::Stroke::Dashed);
    });
}

namespace {

struct HalfPoint {
    double x;
    double y;
};

// The part of the segment inside the reach around the raster, in half units, by Liang and
// Barsky's clipping: the same line, its ends moved in to where it crosses the reach's edge.
std::optional<std::pair<HalfPoint, HalfPoint>> WithinReach(HalfPoint from, HalfPoint to)
{
    constexpr double low = -2.0 * SvgReach;
    const double highX = 2.0 * (ChartWidth + SvgReach);
    const double highY = 2.0 * (ChartHeight + SvgReach);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double enter = 0;
    double leave = 1;
    const auto edge = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double at = room / towards;
        if (towards < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        return enter <= leave;
    };
    if (!edge(-dx, from.x - low) || !edge(dx, highX - from.x) || !edge(-dy, from.y - low) || !edge(dy, highY - from.y))
        return std::nullopt;
    return std::pair{HalfPoint{from.x + enter * dx, from.y + enter * dy}, HalfPoint{from.x + leave * dx, from.y + leave * dy}};
}

TPoint Rounded(HalfPoint point) { return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))}; }

} // namespace

void DrawCurveSvg(TSvgDocument& svg, std::span<const TPoint> vertices, TColor colour)
{
    // The middle of the pen's 2 x 2 square at a pixel is one unit right of and below its corner.
    const auto middle = [](TPoint vertex) { return HalfPoint{2.0 * (vertex.x + 1.0), 2.0 * (vertex.y + 1.0)}; };
    std::array<TPoint, CurvePointCount + 1> piece{};
    std::size_t length = 0;
    const auto flush = [&] {
        if (length > 1)
            svg.Polyline(std::span(piece).first(length), colour, CurvePenWidth);
        length = 0;
    };
    HalfPoint from = middle(CurveStart);
    for (const TPoint vertex : vertices.first(std::min(vertices.size(), piece.size() - 1))) {
        const HalfPoint to = middle(vertex);
        if (const auto inside = WithinReach(from, to)) {
            const TPoint start = Rounded(inside->first);
            if (length == 0 || piece[length - 1] != start) {
                flush();
                piece[length++] = start;
            }
            piece[length++] = Rounded(inside->second);
        } else {
            flush();
        }
        from = to;
    }
    flush();
}

void EraseChart(TCanvas& canvas)
{
    canvas.FillRect({0, 0, ChartWidth, ChartHeight});
    canvas.Pen().SetWidth(GridPenWidth);
}

namespace {

enum class PointFault { None, InvalidOp, ZeroDivide };

// Truncates toward zero where the result fits 32 bits, as Checked::Trunc does without raising.
bool TruncatesInto(Extended value, std::int32_t& result) noexcept
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    result = static_cast<std::int32_t>(value.Truncate());
    return true;
}

// ChartPoint's arithmetic, its faults told instead of raised. Checked's steps would raise no
// other fault here: 200 x a double and 400 / a double times a double stay finite in extended
// precision, and a NaN they make is refused by the truncation that follows, as Checked refuses
// it in the product.
PointFault MapPoint(const CurvePoint& point, double lastX, TPoint& vertex) noexcept
{
    std::int32_t height = 0;
    if (!TruncatesInto(Extended(PixelsPerUnitU) * Extended(point.U), height))
        return PointFault::InvalidOp;
    if (lastX == 0)
        return PointFault::ZeroDivide;
    const Extended scale = Extended(GridWidth) / Extended(lastX);
    std::int32_t x = 0;
    if (!TruncatesInto(scale * Extended(point.X), x))
        return PointFault::InvalidOp;
    // The truncation lets a height down to -2^31 through; within 202 of it the baseline minus
    // the height is beyond the 32-bit range, so that is invalid too.
    const std::int64_t y = std::int64_t{CurveBaseline} - height;
    if (y > std::numeric_limits<std::int32_t>::max())
        return PointFault::InvalidOp;
    vertex = {x, static_cast<std::int32_t>(y)};
    return PointFault::None;
}

} // namespace

TPoint ChartPoint(const CurvePoint& point, double lastX)
{
    TPoint vertex{};
    switch (MapPoint(point, lastX, vertex)) {
    case PointFault::None: break;
    case PointFault::InvalidOp: throw EInvalidOp();
    case PointFault::ZeroDivide: throw EZeroDivide();
    }
    return vertex;
}

TPoint CurveVertex(int t)
{
    assert(t >= 1 && t <= CurvePointCount);
    return ChartPoint(CurvePointAt(t), CurvePointAt(CurvePointCount).X);
}

int CurveVertices(std::span<const CurvePoint, CurvePointCount> table, std::span<TPoint, CurvePointCount> vertices) noexcept
{
    const double lastX = table.back().X;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (MapPoint(table[i], lastX, vertices[i]) != PointFault::None)
            return static_cast<int>(i);
    return CurvePointCount;
}

void PlotCurve(TCanvas& canvas)
{
    canvas.MoveTo(CurveStart.x, CurveStart.y);
    for (int t = 1; t <= CurvePointCount; ++t) {
        const TPoint vertex = CurveVertex(t);
        canvas.LineTo(vertex.x, vertex.y);
    }
}
