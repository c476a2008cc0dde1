#pragma once

// Extended-precision arithmetic that fails the way a trapping floating-point unit does, by
// explicit checks instead of hardware traps: no SIGFPE handler, no undefined conversion.
//
// Trapped: an invalid operation (a NaN made from numbers, such as infinity minus infinity or
// zero times infinity; an integer conversion out of range), a division by zero, an overflow (an
// infinity made from finite numbers, or a store to double beyond its range). Not trapped: quiet
// NaN operands, which pass through; underflow and denormal results; inexact results.

#include "Exceptions.h"
#include "Exponential.h"
#include "Extended.h"

#include <cstdint>

namespace Checked {

namespace Detail {

inline Extended Checked(Extended result, Extended a, Extended b)
{
    if (result.IsWithinDoubleRange()) [[likely]]
        return result;
    if (result.IsNaN()) {
        if (!a.IsNaN() && !b.IsNaN())
            throw EInvalidOp();
    } else if (result.IsInfinity() && a.IsFinite() && b.IsFinite()) {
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

// The exponential, correctly rounded; a result beyond the extended range is an overflow, a
// result below it is zero or denormal.
inline Extended Exp(Extended x)
{
    // Classified as bits, which the exponential takes and gives anyway: on the x87 unit each
    // classification of an Extended would cost a store and a load.
    const Float80::Bits argument = x.Bits();
    const Float80::Bits result = Float80::Exp(argument);
    if (Float80::IsInfinity(result) && Float80::Exponent(argument) != Float80::MaxExponent)
        throw EOverflow();
    return Extended::FromBits(result);
}

// The smallest magnitude that rounds to infinity when stored: halfway between the largest double,
// (2^53 - 1) * 2^971, and 2^1024, which is (2^64 - 2^10) * 2^960. The tie goes to the even
// neighbour, 2^1024.
inline const Extended DoubleOverflowThreshold =
    Extended::FromBits(Float80::Pack(false, Float80::Bias + 1023, ~std::uint64_t{0} << 10));

// Rounds to the nearest double, as every store does.
inline double ToDouble(Extended x)
{
    if (!x.IsWithinDoubleRange() && x.IsFinite() && (x >= DoubleOverflowThreshold || x <= -DoubleOverflowThreshold))
        throw EOverflow();
    return static_cast<double>(x);
}

// Truncates toward zero. Every value strictly between -2^31 - 1 and 2^31 truncates into the
// 32-bit range; anything else, NaN included, is an invalid operation.
inline std::int32_t Trunc(Extended x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        throw EInvalidOp();
    return static_cast<std::int32_t>(x.Truncate());
}

} // namespace Checked
