#pragma once

// The chart in words, for a screen reader: how many curves it shows, for which t1 and t2, the
// colour and k of the listed ones (the last three: a fourth curve takes the first one's colour),
// and the four axis values under it. Plain text built from numbers that the commands already
// have; it draws nothing and reads no control. Its length does not grow with the number of
// curves.

#include "ui/CurveRecord.h"

#include <span>
#include <string>

// Without curves: "Сетка без кривых." Otherwise, numbers in the general 15-digit format with
// the conversions' separator, and ";" between numbers, since "," may be the separator:
//   "Кривых: 2; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5.
//    Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."
// (on one line), the listed curves oldest first. The axis values are the captions as the window
// shows them.
std::string ChartDescription(const CurveRecord& record, std::span<const std::string> axisValues);
