#include "platform/numeric/Float80.h"

namespace Float80 {

namespace {

constexpr Bits Quieted(Bits x) { return {x.significand | QuietBit, x.signExponent}; }
constexpr bool IsSignaling(Bits x) { return IsNaN(x) && (x.significand & QuietBit) == 0; }

// A zero-free finite operand as a significand with its integer bit set and an exponent that
// may fall below 1 (a denormal, normalised).
struct Normalised {
    int exponent;
    std::uint64_t significand;
};

Normalised Normalise(Bits x)
{
    const int exponent = Exponent(x);
    if (exponent != 0)
        return {exponent, x.significand};
    const int shift = std::countl_zero(x.significand);
    return {1 - shift, x.significand << shift};
}

Bits MultiplyNormalised(bool negative, Normalised a, Normalised b)
{
    UInt128 product = UInt128{a.significand} * b.significand;
    int exponent = a.exponent + b.exponent - Bias + 1;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return Round(negative, exponent, product);
}

Bits DivideNormalised(bool negative, Normalised a, Normalised b)
{
    int exponent = a.exponent - b.exponent + Bias;
    UInt128 numerator;
    if (a.significand >= b.significand) {
        numerator = UInt128{a.significand} << 63;
    } else {
        numerator = UInt128{a.significand} << 64;
        --exponent;
    }
    const auto quotient = static_cast<std::uint64_t>(numerator / b.significand);
    const auto remainder = static_cast<std::uint64_t>(numerator % b.significand);
    // The general rounding, with 64 more bits of the quotient and a sticky remainder.
    return DivideToDenormal(negative, exponent, quotient, remainder, b.significand);
}

} // namespace

// The x87 unit's rule: a quiet NaN before a signalling one, else the larger significand, and
// of two equal ones the positive; the result is always quiet.
Bits PropagateNaN(Bits a, Bits b)
{
    if (IsSignaling(a) || IsSignaling(b)) {
        if (IsSignaling(a) && !IsSignaling(b))
            return Quieted(IsNaN(b) ? b : a);
        if (IsSignaling(b) && !IsSignaling(a))
            return Quieted(IsNaN(a) ? a : b);
    }
    if (!IsNaN(a))
        return Quieted(b);
    if (!IsNaN(b))
        return Quieted(a);
    if (a.significand != b.significand)
        return Quieted(a.significand < b.significand ? b : a);
    return Quieted(a.signExponent < b.signExponent ? a : b);
}

Bits AddSlow(Bits a, Bits b)
{
    if (IsNaN(a) || IsNaN(b))
        return PropagateNaN(a, b);
    if (IsInfinity(a) && IsInfinity(b) && IsNegative(a) != IsNegative(b))
        return DefaultNaN;
    return IsInfinity(a) ? a : b;
}

Bits MultiplySlow(Bits a, Bits b)
{
    if (IsNaN(a) || IsNaN(b))
        return PropagateNaN(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsZero(a) || IsZero(b))
            return DefaultNaN;
        return Infinity(negative);
    }
    if (IsZero(a) || IsZero(b))
        return Zero(negative);
    return MultiplyNormalised(negative, Normalise(a), Normalise(b));
}

Bits DivideSlow(Bits a, Bits b)
{
    if (IsNaN(a) || IsNaN(b))
        return PropagateNaN(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsInfinity(a))
        return IsInfinity(b) ? DefaultNaN : Infinity(negative);
    if (IsInfinity(b))
        return Zero(negative);
    if (IsZero(b))
        return IsZero(a) ? DefaultNaN : Infinity(negative);
    if (IsZero(a))
        return Zero(negative);
    return DivideNormalised(negative, Normalise(a), Normalise(b));
}

Bits DivideToDenormal(bool negative, int exponent, std::uint64_t quotient, std::uint64_t remainder,
                      std::uint64_t divisor)
{
    const UInt128 rest = UInt128{remainder} << 64;
    const auto next = static_cast<std::uint64_t>(rest / divisor);
    const bool sticky = rest % divisor != 0;
    return Round(negative, exponent, (UInt128{quotient} << 64) | next | (sticky ? 1 : 0));
}

double ToDouble(Bits x)
{
    const bool negative = IsNegative(x);
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    const int exponent = Exponent(x);
    if (exponent == MaxExponent) {
        if (x.significand == IntegerBit)
            return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
        // A NaN keeps the top 52 bits of its fraction and is quiet.
        const std::uint64_t fraction = ((x.significand | QuietBit) >> 11) & ((std::uint64_t{1} << 52) - 1);
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52) | fraction);
    }
    if (x.significand == 0)
        return BitCast<double>(sign);
    const Normalised value = Normalise(x);
    const int unbiased = value.exponent - Bias;  // of the integer bit
    if (unbiased > 1023)
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    // Keep 53 bits, or fewer for a denormal double, whose last bit weighs 2^-1074.
    const int dropped = unbiased >= -1022 ? 11 : 11 + (-1022 - unbiased);
    std::uint64_t kept;
    bool roundUp;
    if (dropped >= 65) {
        kept = 0;
        roundUp = false;
    } else if (dropped == 64) {
        kept = 0;
        roundUp = value.significand > IntegerBit;  // exactly half goes to the even 0
    } else {
        kept = value.significand >> dropped;
        const std::uint64_t rest = value.significand & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        roundUp = rest > half || (rest == half && (kept & 1) != 0);
    }
    kept += roundUp ? 1 : 0;
    if (dropped > 11) {
        // Denormal: the fraction as it is; a carry into bit 52 makes the smallest normal.
        return BitCast<double>(sign | kept);
    }
    int biased = unbiased + 1023;
    if (kept == std::uint64_t{1} << 53) {
        kept >>= 1;
        ++biased;
    }
    if (biased > 2046)
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                                 (kept & ((std::uint64_t{1} << 52) - 1)));
}

std::int64_t TruncateToInteger(Bits x)
{
    const int unbiased = Exponent(x) - Bias;
    if (unbiased < 0)
        return 0;
    const std::uint64_t magnitude = x.significand >> (63 - unbiased);
    return IsNegative(x) ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

} // namespace Float80
