#pragma once

// The readout of the chart: the values of one point t of every listed curve, for the pointer, a
// finger or the arrow keys. Pure functions of the curve record; they calculate nothing again
// (the tables are the calculations' own) and draw nothing (the picture shows the readout over
// its raster, never in it).

#include "ui/CurveRecord.h"

#include "platform/controls/Controls.h"

// The last point t that a listed curve's plot reached, which is as far as the readout goes: 0
// without curves, or where every plot stopped before its first point. Every listed curve has
// the same t1 and t2, so their points stand at the same x as far as each was drawn.
int LastReadablePoint(const CurveRecord& record);

// The point t, 1 ... LastReadablePoint, whose plotted x lies nearest rasterX; the earlier one
// on a tie. 0 where there is none.
int NearestPoint(const CurveRecord& record, int rasterX);

// The readout at point t. Its lines, every number in the general 15-digit format with the
// conversions' separator as the window writes its axis values, so that they equal the copied
// table's; with the separator "," for k = 0,5 and 1, t1 = 2, t2 = 3:
//   t = 20; t/(t1 + t2) = 4
//   чёрная (k = 0,5): U = 0,77686983985157
//   зелёная (k = 1): U = 0,950212931632136
// then "ещё N кривые" (кривая, кривых as N asks) where earlier curves stand in the raster too.
// The cursor stands over the column of point t, and each curve drawn as far as t has a ring on
// its point where that point shows in the raster.
// Precondition: 1 <= t <= LastReadablePoint(record).
void BuildReadout(const CurveRecord& record, int t, TReadout& readout);

// "ещё 1 кривая", "ещё 2 кривые", "ещё 5 кривых", "ещё 21 кривая": the earlier curves, which the
// readout, the copied table and the chart's description cannot name.
std::string EarlierCurvesText(std::uint64_t count);
