#pragma once

// The chart for a report: its raster with the texts around it where the window places them (the
// U axis's ticks and title, the four axis values, the last one whole, and the t axis's title),
// and under it a legend of the listed curves (each curve's colour, drawn and in words, and its
// k), t1 and t2, and how many earlier curves stand in the raster too. As pixels every backend
// draws it alike but for the texts, which each draws with its toolkit; as SVG it is the same
// bytes everywhere, with the grid and the listed curves as lines rather than pixels.

#include "ui/CurveRecord.h"

#include "platform/controls/Report.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// `axisValues` are the four captions under the chart as the window shows them; blank ones are
// left out. The raster is referred to, not copied: it must stay as it is while the picture is
// used.
TReportPicture ChartReport(const TRaster& chart, const CurveRecord& record, std::span<const std::string> axisValues);

// The picture as an SVG 1.1 file, one unit a layout pixel: the grid dotted as the raster draws it,
// each listed curve as one polyline through the vertices its plot reached, clipped to the
// raster's 401 x 201, and the picture's bars and texts, the texts as text.
std::vector<std::uint8_t> ChartReportSvg(const TReportPicture& picture, const CurveRecord& record);
