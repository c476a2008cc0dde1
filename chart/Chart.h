#pragma once

// The chart: the dotted grid, erasing, and the polyline of CurveTable, drawn on a canvas with
// the canvas's one pen, whose colour, style and width persist from one drawing to the next; and
// the same grid and curves as SVG, for a report. It reads the model's table and never changes
// it; it neither parses nor formats text (the axis values under the grid are the window's), and
// it knows nothing of how the raster is shown.

#include "model/Curve.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Svg.h"

#include <span>

// The grid spans x 0 ... 400 and y 0 ... 200; the raster holds it with its closing lines:
// 400 one-pixel intervals across plus the line at x = 400, 200 down plus the line at y = 200.
inline constexpr int GridWidth = 400;
inline constexpr int GridHeight = 200;
inline constexpr int ChartWidth = GridWidth + 1;
inline constexpr int ChartHeight = GridHeight + 1;

// Draws 21 vertical and then 11 horizontal dotted lines over what the raster holds, 20 pixels
// apart; those at x = 100, 200, 300 and 400 black, the rest grey. Each later line replaces an
// earlier one where they cross, gaps included. Leaves the pen black, dotted and 2 wide, ready
// for a curve. Precondition: the pen is 1 wide (so on a new canvas and after EraseChart); a
// wider pen draws the grid solid.
void DrawGrid(TCanvas& canvas);

// Fills the whole chart with the brush (white) and sets the pen width back to 1.
void EraseChart(TCanvas& canvas);

// Where a curve's polyline starts: the grid's bottom-left corner.
inline constexpr TPoint CurveStart{0, GridHeight};

// The pixel a curve point is plotted at, where lastX is X of point 100:
//   x = trunc(400 / lastX * X),  y = 202 - trunc(200 * U),
// every step in extended precision, each truncation toward zero. So U = 1 lands on y = 2 and
// U = 0 on y = 202, out of the raster; point n lands on x = 4n or, where the product falls
// just short of it, 4n - 1. No side effects.
// Raises EInvalidOp where a truncation leaves the 32-bit range or y does not fit 32 bits (only
// with a negative k or a negative t1 + t2), EZeroDivide where lastX is zero (a table that was
// never calculated); the height is formed first, then the scale, then the width.
TPoint ChartPoint(const CurvePoint& point, double lastX);

// ChartPoint of point t of CurveTable, t = 1 ... 100.
TPoint CurveVertex(int t);

// The vertices PlotCurve joins for `table`: vertex t into vertices[t - 1], for t = 1 ... up to
// the first that ChartPoint refuses, where a plot stops. Returns how many it wrote: 100 for a
// whole curve, fewer for one whose plot stops part-way. Raises nothing, so that what was drawn
// can be read again without drawing.
int CurveVertices(std::span<const CurvePoint, CurvePointCount> table, std::span<TPoint, CurvePointCount> vertices) noexcept;

// Moves to CurveStart and draws a line to CurveVertex(t) for t = 1 ... 100 in order, with the
// pen as it is; changes no pen property and allocates nothing. Where a vertex fails, the
// segments before it stay drawn and the failure propagates.
void PlotCurve(TCanvas& canvas);

// The grid as SVG, in the raster's coordinates: each line as the raster has it, one unit wide
// through the middle of its pixels, dotted on the even pixels with its gaps white, drawn in
// DrawGrid's order so that a later line replaces an earlier one where they cross.
void DrawGridSvg(TSvgDocument& svg);

// A curve as SVG: one polyline from CurveStart through the vertices its plot reached, in its
// colour, two units wide through the middle of the 2 x 2 pen at each (the vertex and one on each
// axis). The caller clips it to the raster, as the raster clips it. Where the curve runs further
// than SvgReach beyond the raster (a negative k sends it millions of pixels down), each segment is
// cut where it leaves that reach, on its own line, so that no reader meets a coordinate beyond
// what it can hold; a curve that comes back from there is a polyline of its own again.
inline constexpr int SvgReach = 1000;
void DrawCurveSvg(TSvgDocument& svg, std::span<const TPoint> vertices, TColor colour);
