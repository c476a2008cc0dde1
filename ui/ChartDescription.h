#pragma once

// The chart in words, for a screen reader: how many curves it shows, for which t1 and t2, the
// colour and k of the last three (the ones that can be told apart: a fourth curve takes the
// first one's colour), and the four axis values under it. Plain text built from numbers that the
// commands already have; it draws nothing and reads no control. Its length does not grow with
// the number of curves.

#include "platform/canvas/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A curve on the chart: the pen colour it was drawn in and the k it was computed for.
struct DrawnCurve {
    TColor colour;
    double k;
};

// The curves that can be told apart.
inline constexpr std::size_t DescribedCurveCount = 3;

// Without curves: "Сетка без кривых." Otherwise, numbers in the general 15-digit format with
// the conversions' separator, and ";" between numbers, since "," may be the separator:
//   "Кривых: 2; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5.
//    Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."
// (on one line). `lastCurves` are the last of the `curveCount` curves drawn, the oldest first.
// The axis values are the captions as the window shows them.
// Preconditions: lastCurves holds min(curveCount, DescribedCurveCount) curves; every colour is
// one of the curves' (clBlack, clGreen, clRed).
std::string ChartDescription(std::uint64_t curveCount, std::span<const DrawnCurve> lastCurves, double t1, double t2,
                             std::span<const std::string> axisValues);
