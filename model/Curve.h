#pragma once

// The probability model: for the operator's qualification coefficient k, the time t1 to make
// a control change and the reaction time t2, the probability U of error-free control at each
// whole time t = 1 ... 100, with the relative time X = t / (t1 + t2):
//
//   U(t) = 0                                  while t1 + t2 > t,
//   U(t) = 1 - exp(-k * (t / (t1 + t2) - 1))  from t = t1 + t2 on.
//
// It takes three doubles that are already numbers and fills one process-wide table. It knows
// no text, no drawing and no toolkit, and imposes no range on its inputs.

#include <array>

// One whole time t, 1 ... 100.
struct CurvePoint {
    double U;  // +0.0 on the flat stretch before t1 + t2; not clamped
    double X;  // t / (t1 + t2), rounded once to double
    double T;  // t itself
};

inline constexpr int CurvePointCount = 100;

// The point for time t is CurveTable[t - 1]. Zeros until the first calculation, which
// overwrites it in place; no validity flag.
inline std::array<CurvePoint, CurvePointCount> CurveTable{};

inline CurvePoint& CurvePointAt(int t) { return CurveTable[static_cast<std::size_t>(t - 1)]; }

// Rewrites all 100 points, every intermediate in extended precision, each value rounded to
// double when stored. Raises EZeroDivide when t1 + t2 = 0, before anything is written.
// Raises EOverflow where the exponential, or U stored as a double, leaves its range (only with
// a negative k or a negative t1 + t2); the points before stay written.
void CalculateCurve(double k, double t1, double t2);
