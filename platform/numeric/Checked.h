#pragma once

// Extended-precision arithmetic that fails the way a trapping floating-point unit does, by
// explicit checks instead of hardware traps: no SIGFPE handler, no undefined conversion.
//
// Trapped: an invalid operation (a NaN made from numbers, such as infinity minus infinity or
// zero times infinity; an integer conversion out of range), a division by zero, an overflow (an
// infinity made from finite numbers, or a store to double beyond its range). Not trapped: quiet
// NaN operands, which pass through; underflow and denormal results; inexact results.

#include "Exceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Every intermediate of the program is one of these; every stored value is a double.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the arithmetic relies on the 80-bit extended format: a 64-bit mantissa");

namespace Checked {

namespace Detail {

// Every magnitude up to the largest double is finite: the usual case, decided by comparing with
// a constant that is itself a double. The x87 unit loads that in one short step, where the
// library's classifications compare with the largest extended value, a slow ten-byte load.
inline bool WithinDoubleRange(Extended x) { return std::fabs(x) <= std::numeric_limits<double>::max(); }

inline Extended Checked(Extended result, Extended a, Extended b)
{
    if (WithinDoubleRange(result)) [[likely]]
        return result;
    if (std::isnan(result)) {
        if (!std::isnan(a) && !std::isnan(b))
            throw EInvalidOp();
    } else if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) {
        throw EOverflow();
    }
    return result;
}

} // namespace Detail

inline Extended Add(Extended a, Extended b) { return Detail::Checked(a + b, a, b); }
inline Extended Subtract(Extended a, Extended b) { return Detail::Checked(a - b, a, b); }
inline Extended Multiply(Extended a, Extended b) { return Detail::Checked(a * b, a, b); }

// A zero divisor of either sign is a division by zero, whatever the dividend.
inline Extended Divide(Extended dividend, Extended divisor)
{
    if (divisor == 0)
        throw EZeroDivide();
    return Detail::Checked(dividend / divisor, dividend, divisor);
}

// The exponential in extended precision; a result beyond the extended range is an overflow, a
// result below it is zero or denormal.
inline Extended Exp(Extended x)
{
    // Classified before the call, since no x87 register survives one: keeping x for after it
    // would cost a slow ten-byte save.
    const bool finite = Detail::WithinDoubleRange(x) || std::isfinite(x);
    const Extended result = std::exp(x);
    if (!Detail::WithinDoubleRange(result) && std::isinf(result) && finite)
        throw EOverflow();
    return result;
}

// The smallest magnitude that rounds to infinity when stored: halfway between the largest double,
// (2^53 - 1) * 2^971, and 2^1024. The tie goes to the even neighbour, 2^1024.
inline constexpr Extended DoubleOverflowThreshold = 0x1p1024L - 0x1p970L;

// Rounds to the nearest double, as every store does.
inline double ToDouble(Extended x)
{
    if (!Detail::WithinDoubleRange(x) && std::isfinite(x) && std::fabs(x) >= DoubleOverflowThreshold)
        throw EOverflow();
    return static_cast<double>(x);
}

// Truncates toward zero. Every value strictly between -2^31 - 1 and 2^31 truncates into the
// 32-bit range; anything else, NaN included, is an invalid operation.
inline std::int32_t Trunc(Extended x)
{
    if (!(x > -0x1p31L - 1 && x < 0x1p31L))
        throw EInvalidOp();
    return static_cast<std::int32_t>(x);
}

} // namespace Checked
