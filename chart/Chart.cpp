#include "chart/Chart.h"

#include "platform/numeric/Exceptions.h"
#include "platform/numeric/Extended.h"

#include <cassert>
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

void DrawGrid(TCanvas& canvas)
{
    TPen& pen = canvas.Pen();
    pen.SetColor(clGray);
    pen.SetStyle(psDot);
    for (int i = 0; i <= GridWidth / GridStep; ++i) {
        pen.SetColor(i > 0 && i % AxisLineEvery == 0 ? clBlack : clGray);
        canvas.MoveTo(i * GridStep, 0);
        canvas.LineTo(i * GridStep, GridHeight);
    }
    pen.SetColor(clGray);
    for (int j = 0; j <= GridHeight / GridStep; ++j) {
        canvas.MoveTo(0, j * GridStep);
        canvas.LineTo(GridWidth, j * GridStep);
    }
    pen.SetWidth(CurvePenWidth);
    pen.SetColor(clBlack);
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
