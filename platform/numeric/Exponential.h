#pragma once

// The exponential of the extended format, correctly rounded (to nearest, ties to even, at 64
// bits) for every argument, with integer arithmetic alone, so that every processor and every
// build gives the same bits; the C library's expl does not (glibc's x87 one is an ulp off for
// about one argument in eight, others fall back to the double exp).
//
// The method is the textbook one: x = (4096 k + j) ln 2 / 4096 + r with |r| <= ln 2 / 8192, so
// exp(x) = 2^k * 2^(j / 4096) * exp(r), the power of two from two tables of 64 entries and
// exp(r) from a polynomial, all in 128-bit fixed point with an error below 2^-99 of the result.
// Where that approximation lies too near the midpoint of two extended values to decide the
// rounding, a slower path with 320 fraction bits decides it.
//
// exp(NaN) is that NaN, quiet; exp(+inf) = +inf, exp(-inf) = +0; a result beyond the largest
// extended value (x > 11356.52...) is +inf, one below the smallest denormal rounds to +0.

#include "platform/numeric/Extended.h"

namespace Float80 {

Bits Exp(Bits x);

// The two paths apart, for the tests that check each against a reference.
namespace ExpDetail {

// The fast path's approximation of exp(x) for an x of the polynomial's domain (2^-70 <= |x| <
// 2^14): significand * 2^(exponent - Bias - 127) with bit 127 of the significand set, off by at
// most ErrorBound units of its last bit.
struct Approximation {
    UInt128 significand;
    int exponent;
};
inline constexpr UInt128 ErrorBound = UInt128{1} << 28;
Approximation Approximate(Bits x);

// The slow path alone, for any x of that domain.
Bits Accurate(Bits x);

} // namespace ExpDetail

} // namespace Float80

inline Extended Exp(Extended x) { return Extended::FromBits(Float80::Exp(x.Bits())); }
