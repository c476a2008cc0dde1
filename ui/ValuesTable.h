#pragma once

// The listed curves' tables as text for a report: what a spreadsheet takes when it is pasted in.
// Built from the tables' numbers with the window's number format; it reads no control.

#include "ui/CurveRecord.h"

#include <string>

// Cells separated by tabs, every row ended by "\n":
//   t1 = <t1> <tab> t2 = <t2>, as the boxes show them (without the spaces around), then
//   <tab> "ещё N кривые" where earlier curves stand in the raster too;
//   a header "t", "t/(t1+t2)" and "U (k = <k>)" for each listed curve, in the order drawn;
//   one row per point: t as a whole number, X, and each curve's U.
// Numbers in the general 15-digit format with the conversions' separator. With the separator
// ",", the row of t = 4 for k = 1 and 2, t1 = 1, t2 = 2:
//   "4\t1,33333333333333\t0,283468689426211\t0,486582880967408\n"
// Empty without curves.
std::string ValuesTable(const CurveRecord& record);
