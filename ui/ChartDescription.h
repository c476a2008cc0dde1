#pragma once

// The chart in words, for a screen reader: how many curves it shows, for which t1 and t2, each
// curve's colour and k, and the four axis values under it. Plain text built from numbers that
// the commands already have; it draws nothing and reads no control.

#include "platform/canvas/Canvas.h"

#include <span>
#include <string>

// A curve on the chart: the pen colour it was drawn in and the k it was computed for.
struct DrawnCurve {
    TColor colour;
    double k;
};

// Without curves: "Сетка без кривых." Otherwise, numbers in the general 15-digit format with
// the conversions' separator, and ";" between numbers, since "," may be the separator:
//   "Кривых: 2; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5.
//    Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."
// (on one line). The axis values are the captions as the window shows them.
// Precondition: every colour is one of the curves' (clBlack, clGreen, clRed).
std::string ChartDescription(std::span<const DrawnCurve> curves, double t1, double t2,
                             std::span<const std::string> axisValues);
