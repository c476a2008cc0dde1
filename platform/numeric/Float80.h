#pragma once

// The 80-bit extended format computed with integers alone: the same bits on every processor.
//
// A value is a 64-bit significand with an explicit integer bit (bit 63) and a 16-bit word with
// the sign (bit 15) and the biased exponent (bits 0-14), as the x87 unit keeps it in memory:
//   normal       exponent 1 ... 32766, integer bit set:   significand * 2^(exponent - 16383 - 63)
//   denormal     exponent 0, integer bit clear:           significand * 2^(1 - 16383 - 63)
//   infinity     exponent 32767, significand 2^63
//   NaN          exponent 32767, any other significand with the integer bit set; bit 62 quiet
// Every result is rounded to nearest, ties to even, at 64 bits, with denormal results, and
// NaNs propagate as the x87 unit propagates them. Only canonical encodings are made or accepted
// (no pseudo-denormals, unnormals or pseudo-NaNs, which no operation here produces).
//
// No flags and no traps: the checked steps of Checked.h classify results instead. Only the
// operations the program uses: add, subtract, multiply, divide, compare, conversions from and
// to double and whole numbers, and rounding of an exact integer result (the exponential's and
// the text conversion's last step).

#include <bit>
#include <cstdint>
#include <utility>

namespace Float80 {

__extension__ typedef unsigned __int128 UInt128;

// std::bit_cast, which not every standard library the program is built with has yet (the
// libc++ of Debian's Emscripten has not); GCC and Clang have the built-in it stands for.
template <typename To, typename From>
constexpr To BitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

struct Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;

    friend constexpr bool operator==(Bits, Bits) = default;
};

inline constexpr int Bias = 16383;
inline constexpr int MaxExponent = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
inline constexpr std::uint16_t SignBit = 0x8000;

constexpr int Exponent(Bits x) { return x.signExponent & MaxExponent; }
constexpr bool IsNegative(Bits x) { return (x.signExponent & SignBit) != 0; }
constexpr bool IsNaN(Bits x) { return Exponent(x) == MaxExponent && x.significand != IntegerBit; }
constexpr bool IsInfinity(Bits x) { return Exponent(x) == MaxExponent && x.significand == IntegerBit; }
constexpr bool IsZero(Bits x) { return Exponent(x) == 0 && x.significand == 0; }

constexpr Bits Pack(bool negative, int exponent, std::uint64_t significand)
{
    return {significand, static_cast<std::uint16_t>((negative ? SignBit : 0) | exponent)};
}
constexpr Bits Zero(bool negative) { return Pack(negative, 0, 0); }
constexpr Bits Infinity(bool negative) { return Pack(negative, MaxExponent, IntegerBit); }
// What an invalid operation makes on the x87 unit: the negative quiet NaN "indefinite".
inline constexpr Bits DefaultNaN = Pack(true, MaxExponent, IntegerBit | QuietBit);
// The largest finite value, (2^64 - 1) * 2^16320.
inline constexpr Bits Max = Pack(false, MaxExponent - 1, ~std::uint64_t{0});

constexpr Bits Negate(Bits x) { return {x.significand, static_cast<std::uint16_t>(x.signExponent ^ SignBit)}; }
constexpr Bits Abs(Bits x) { return {x.significand, static_cast<std::uint16_t>(x.signExponent & ~SignBit)}; }

// The shifted value with every bit shifted out kept as a one in bit 0 ("sticky"), so that
// rounding afterwards still knows the value was above the bits it kept.
constexpr UInt128 ShiftRightSticky(UInt128 value, int count)
{
    if (count <= 0)
        return value;
    if (count >= 128)
        return value != 0;
    const UInt128 lost = value & ((UInt128{1} << count) - 1);
    return (value >> count) | (lost != 0);
}

// Rounds significand * 2^(exponent - Bias - 127) to the format. Precondition: bit 127 of the
// significand is set, unless the value is a denormal one that shifting left would not change.
// The low 64 bits are the rounding bits; a one in them stands for anything non-zero below.
constexpr Bits Round(bool negative, int exponent, UInt128 significand)
{
    if (exponent <= 0) [[unlikely]] {
        // Denormal: the weight of the last bit stops at 2^(1 - Bias - 63).
        significand = ShiftRightSticky(significand, 1 - exponent);
        exponent = 0;
    }
    std::uint64_t high = static_cast<std::uint64_t>(significand >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(significand);
    if (low > IntegerBit || (low == IntegerBit && (high & 1) != 0)) {
        if (++high == 0) {
            // Carried out of the top: 2^64 is 2^63 one binade up.
            high = IntegerBit;
            ++exponent;
        }
    }
    if (exponent == 0 && (high & IntegerBit) != 0)
        exponent = 1;  // a denormal that rounded up to the smallest normal value
    if (exponent >= MaxExponent)
        return Infinity(negative);
    return Pack(negative, exponent, high);
}

// Rounds the whole number significand * 2^scale; significand may be anything, zero included.
// `sticky`: something non-zero lies below the last bit of the significand.
constexpr Bits RoundScaled(bool negative, UInt128 significand, bool sticky, std::int64_t scale)
{
    if (significand == 0)
        return Zero(negative);
    const int leadingZeros = significand >> 64 != 0 ? std::countl_zero(static_cast<std::uint64_t>(significand >> 64))
                                                    : 64 + std::countl_zero(static_cast<std::uint64_t>(significand));
    significand <<= leadingZeros;
    significand |= sticky ? 1 : 0;
    // Bit 127 now weighs 2^(scale + 127 - leadingZeros).
    const std::int64_t exponent = scale + 127 - leadingZeros + Bias;
    if (exponent >= MaxExponent)
        return Infinity(negative);
    if (exponent < -200)
        return Round(negative, -200, significand);  // far below the smallest denormal: 0
    return Round(negative, static_cast<int>(exponent), significand);
}

// --- Operations with NaN operands, and other rare paths (Float80.cpp) ------------------------

Bits PropagateNaN(Bits a, Bits b);  // at least one is a NaN
Bits AddSlow(Bits a, Bits b);       // an infinity or a NaN among the operands
Bits MultiplySlow(Bits a, Bits b);  // an operand that is zero, denormal, infinite or NaN
Bits DivideSlow(Bits a, Bits b);    // likewise, for either operand
Bits DivideToDenormal(bool negative, int exponent, std::uint64_t quotient, std::uint64_t remainder,
                      std::uint64_t divisor);

// --- Arithmetic -----------------------------------------------------------------------------

inline Bits Add(Bits a, Bits b)
{
    int exponentA = Exponent(a), exponentB = Exponent(b);
    if (exponentA == MaxExponent || exponentB == MaxExponent) [[unlikely]]
        return AddSlow(a, b);
    // A denormal's last bit weighs as much as one of exponent 1.
    exponentA += exponentA == 0;
    exponentB += exponentB == 0;
    // The larger magnitude first.
    if (exponentA < exponentB || (exponentA == exponentB && a.significand < b.significand)) {
        std::swap(a, b);
        std::swap(exponentA, exponentB);
    }
    const bool negative = IsNegative(a);
    // Integer bits at bit 126, so that a carry has room.
    const UInt128 larger = UInt128{a.significand} << 63;
    const UInt128 smaller = ShiftRightSticky(UInt128{b.significand} << 63, exponentA - exponentB);
    UInt128 sum;
    if (IsNegative(a) == IsNegative(b)) {
        sum = larger + smaller;
        if (sum == 0)
            return Zero(negative);  // +0 + +0 and -0 + -0 keep their sign
    } else {
        sum = larger - smaller;
        if (sum == 0)
            return Zero(false);  // x - x is +0 when rounding to nearest
    }
    const int leadingZeros = sum >> 64 != 0 ? std::countl_zero(static_cast<std::uint64_t>(sum >> 64))
                                            : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    // Shifting left loses nothing: a shift beyond one place means a near cancellation, where
    // the smaller operand was aligned by at most one place and kept every bit.
    return Round(negative, exponentA + 1 - leadingZeros, sum << leadingZeros);
}

inline Bits Subtract(Bits a, Bits b)
{
    if (IsNaN(b)) [[unlikely]]
        return PropagateNaN(a, b);  // a NaN subtrahend keeps its sign
    return Add(a, Negate(b));
}

inline Bits Multiply(Bits a, Bits b)
{
    const int exponentA = Exponent(a), exponentB = Exponent(b);
    // Normal finite operands only: zeros, denormals, infinities and NaNs take the slow path.
    if (exponentA == 0 || exponentB == 0 || exponentA == MaxExponent || exponentB == MaxExponent) [[unlikely]]
        return MultiplySlow(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    UInt128 product = UInt128{a.significand} * b.significand;
    int exponent = exponentA + exponentB - Bias + 1;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return Round(negative, exponent, product);
}

inline Bits Divide(Bits a, Bits b)
{
    const int exponentA = Exponent(a), exponentB = Exponent(b);
    if (exponentA == 0 || exponentB == 0 || exponentA == MaxExponent || exponentB == MaxExponent) [[unlikely]]
        return DivideSlow(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    // The quotient of the significands has 64 bits either way: [2^63, 2^64).
    int exponent = exponentA - exponentB + Bias;
    UInt128 numerator;
    if (a.significand >= b.significand) {
        numerator = UInt128{a.significand} << 63;
    } else {
        numerator = UInt128{a.significand} << 64;
        --exponent;
    }
    const auto quotient = static_cast<std::uint64_t>(numerator / b.significand);
    const auto remainder = static_cast<std::uint64_t>(numerator % b.significand);
    if (exponent <= 0) [[unlikely]]
        return DivideToDenormal(negative, exponent, quotient, remainder, b.significand);
    // Below the last bit: exactly a half when 2 * remainder = divisor, above or below it
    // otherwise, and non-zero unless the remainder is.
    std::uint64_t low = 0;
    if (remainder != 0) {
        const std::uint64_t rest = b.significand - remainder;
        low = remainder == rest ? IntegerBit : remainder > rest ? IntegerBit + 1 : 1;
    }
    return Round(negative, exponent, (UInt128{quotient} << 64) | low);
}

// --- Comparison -----------------------------------------------------------------------------

// The magnitude as one ordered number: exponent, then significand.
constexpr UInt128 Magnitude(Bits x)
{
    return (UInt128{static_cast<std::uint16_t>(x.signExponent & MaxExponent)} << 64) | x.significand;
}

constexpr bool Equal(Bits a, Bits b)
{
    if (IsNaN(a) || IsNaN(b))
        return false;
    return a == b || (IsZero(a) && IsZero(b));
}

constexpr bool Less(Bits a, Bits b)
{
    if (IsNaN(a) || IsNaN(b))
        return false;
    const bool negativeA = IsNegative(a), negativeB = IsNegative(b);
    if (negativeA != negativeB)
        return negativeA && !(IsZero(a) && IsZero(b));
    return negativeA ? Magnitude(b) < Magnitude(a) : Magnitude(a) < Magnitude(b);
}

constexpr bool LessOrEqual(Bits a, Bits b) { return Less(a, b) || Equal(a, b); }

// --- Conversions ----------------------------------------------------------------------------

// Exact: every double is an extended value.
constexpr Bits FromDouble(double value)
{
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        // A NaN keeps its payload and is quiet, as the x87 unit loads it.
        return Pack(negative, MaxExponent, IntegerBit | (fraction << 11) | (fraction != 0 ? QuietBit : 0));
    }
    if (exponent == 0) {
        if (fraction == 0)
            return Zero(negative);
        // A denormal double is a normal extended value.
        const int shift = std::countl_zero(fraction);
        return Pack(negative, Bias - 1022 - (shift - 11), fraction << shift);
    }
    return Pack(negative, exponent - 1023 + Bias, IntegerBit | (fraction << 11));
}

// Exact for every 64-bit integer.
constexpr Bits FromUnsigned(bool negative, std::uint64_t magnitude)
{
    if (magnitude == 0)
        return Zero(false);
    const int shift = std::countl_zero(magnitude);
    return Pack(negative, Bias + 63 - shift, magnitude << shift);
}
constexpr Bits FromInteger(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FromUnsigned(negative, magnitude);
}

// Rounds to the nearest double, ties to even, with denormal doubles, as an x87 store does:
// one rounding of the 64-bit value. Beyond the double range: an infinity. NaNs keep the top
// of their payload.
double ToDouble(Bits x);

// Truncates toward zero. Precondition: the value is finite and its magnitude below 2^63.
std::int64_t TruncateToInteger(Bits x);

} // namespace Float80
