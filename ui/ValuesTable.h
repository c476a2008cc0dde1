#pragma once

// A curve's table as text for a report: what a spreadsheet takes when it is pasted in. Built
// from the table's numbers with the window's number format; it reads no control.

#include "model/Curve.h"

#include <span>
#include <string>

// A header row "t", "t/(t1+t2)", "U", then one row per point: t as a whole number, then X and U
// in the general 15-digit format with the conversions' separator; cells separated by tabs,
// every row ended by "\n". With the separator ",", the row of t = 4 for k = 1, t1 = 1, t2 = 2:
//   "4\t1,33333333333333\t0,283468689426211\n"
std::string ValuesTable(std::span<const CurvePoint, CurvePointCount> points);
