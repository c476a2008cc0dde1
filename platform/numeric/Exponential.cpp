#include "platform/numeric/Exponential.h"

#include <array>
#include <cassert>

namespace Float80 {

namespace {

struct Word128 {
    std::uint64_t high, low;
};

#include "platform/numeric/ExponentialTables.h"

__extension__ typedef __int128 Int128;

constexpr UInt128 Value(Word128 word) { return (UInt128{word.high} << 64) | word.low; }

// Below 2^-70 in magnitude exp(x) rounds to 1: 1 + x stays within half an ulp of 1 on either
// side (2^-64 above, 2^-65 below). From 2^14 on it is beyond the range either way.
constexpr int TinyExponent = Bias - 70;
constexpr int HugeExponent = Bias + 14;

// a * b / 2^127 for a, b < 2^128 whose product is below 2^255; at most 4 units low.
UInt128 MultiplyShift127(UInt128 a, UInt128 b)
{
    const std::uint64_t a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const std::uint64_t b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    return ((UInt128{a1} * b1) << 1) + ((UInt128{a1} * b0) >> 63) + ((UInt128{a0} * b1) >> 63);
}

// a * b / 2^120 for a < 2^128 and b < 2^107; at most 3 units low.
UInt128 MultiplyShift120(UInt128 a, UInt128 b)
{
    const std::uint64_t a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const std::uint64_t b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    return ((UInt128{a1} * b1) << 8) + ((UInt128{a1} * b0) >> 56) + ((UInt128{a0} * b1) >> 56);
}

// n = round(x * 4096 / ln 2) for |x| < 2^14, from the significand and the unbiased exponent.
std::int64_t StepCount(bool negative, int unbiased, std::uint64_t significand)
{
    // x * 4096 / ln 2 = significand * InverseStep * 2^(unbiased - 63 - 50).
    const int shift = 113 - unbiased;
    if (shift >= 128)
        return 0;
    const UInt128 product = UInt128{significand} * InverseStep;
    const auto magnitude = static_cast<std::int64_t>((product + (UInt128{1} << (shift - 1))) >> shift);
    return negative ? -magnitude : magnitude;
}

} // namespace

namespace ExpDetail {

Approximation Approximate(Bits x)
{
    const bool negative = IsNegative(x);
    const int unbiased = Exponent(x) - Bias;
    const std::uint64_t significand = x.significand;
    const std::int64_t n = StepCount(negative, unbiased, significand);

    // r = x - n ln 2 / 4096 in units of 2^-120, modulo 2^128: the result is small, so the
    // wrap-around of x * 2^120 and of n * StepHigh cancels out.
    const int up = unbiased + 57;  // x * 2^120 = significand * 2^(unbiased + 57)
    UInt128 scaled = up >= 0 ? UInt128{significand} << up : UInt128{significand} >> -up;
    if (negative)
        scaled = 0 - scaled;
    const std::uint64_t steps = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const auto stepLow = static_cast<std::uint64_t>((UInt128{steps} * StepLow) >> 64);
    const UInt128 nTimesStep = static_cast<UInt128>(static_cast<Int128>(n)) * Value(StepHigh) +
                               (negative ? 0 - UInt128{stepLow} : UInt128{stepLow});
    const auto r = static_cast<Int128>(scaled - nTimesStep);

    // exp(r) - 1 = r + r^2 / 2 + r^3 (1/6 + r/24 + r^2/120 + r^3/720), within 2^-106 for
    // |r| <= ln 2 / 8192: r^7 / 5040 < 2^-107 is what the polynomial leaves out.
    const auto rHigh = static_cast<std::int64_t>(r >> 44);  // units of 2^-76, |rHigh| < 2^62.5
    const Int128 rLow = r - (Int128{rHigh} << 44);          // [0, 2^44), units of 2^-120
    const std::uint64_t rMagnitude = rHigh < 0 ? 0 - static_cast<std::uint64_t>(rHigh) : static_cast<std::uint64_t>(rHigh);
    const Int128 square = static_cast<Int128>((UInt128{rMagnitude} * rMagnitude) >> 32) +
                          ((Int128{rHigh} * rLow) >> 75);  // units of 2^-120, below 2^93
    Int128 tail = static_cast<Int128>(Taylor[3]);             // units of 2^-63
    tail = Taylor[2] + ((tail * rHigh) >> 76);
    tail = Taylor[1] + ((tail * rHigh) >> 76);
    tail = Taylor[0] + ((tail * rHigh) >> 76);
    const Int128 cube = ((square >> 29) * rHigh) >> 63;  // units of 2^-104
    const Int128 polynomial = r + (square >> 1) + ((cube * tail) >> 47);

    // 2^(j / 4096) exp(r), in units of 2^-127: within [2^-1/8192, 2), so below 2^128.
    const auto j = static_cast<std::size_t>(static_cast<std::uint64_t>(n) & 4095);
    const UInt128 power = MultiplyShift127(Value(PowerOfTwoCoarse[j >> 6]), Value(PowerOfTwoFine[j & 63]));
    const UInt128 magnitude = static_cast<UInt128>(polynomial < 0 ? -polynomial : polynomial);
    const UInt128 correction = MultiplyShift120(power, magnitude);
    UInt128 result = polynomial < 0 ? power - correction : power + correction;

    int exponent = static_cast<int>(n >> 12) + Bias;  // n >> 12 is the floor of n / 4096
    if ((result >> 127) == 0) {
        result <<= 1;
        --exponent;
    }
    return {result, exponent};
}

// 320 fraction bits and 64 integer bits, least significant word first; two's complement where
// a value may be negative.
class Fixed {
public:
    static constexpr int Words = 6;
    static constexpr int FractionBits = 320;

    static Fixed One()
    {
        Fixed one;
        one.m_words[Words - 1] = 1;
        return one;
    }
    static Fixed FromWords(const std::uint64_t (&words)[Words])
    {
        Fixed value;
        for (int i = 0; i < Words; ++i)
            value.m_words[static_cast<std::size_t>(i)] = words[i];
        return value;
    }
    // significand * 2^shift / 2^FractionBits, for 0 <= shift <= FractionBits.
    static Fixed FromShifted(std::uint64_t significand, int shift)
    {
        Fixed value;
        const auto word = static_cast<std::size_t>(shift / 64);
        const int bit = shift % 64;
        value.m_words[word] = significand << bit;
        if (bit != 0)
            value.m_words[word + 1] = significand >> (64 - bit);
        return value;
    }

    bool IsNegative() const { return (m_words[Words - 1] >> 63) != 0; }
    std::uint64_t IntegerPart() const { return m_words[Words - 1]; }
    std::uint64_t Word(int i) const { return m_words[static_cast<std::size_t>(i)]; }

    friend Fixed operator+(const Fixed& a, const Fixed& b)
    {
        Fixed sum;
        unsigned carry = 0;
        for (std::size_t i = 0; i < Words; ++i) {
            const UInt128 total = UInt128{a.m_words[i]} + b.m_words[i] + carry;
            sum.m_words[i] = static_cast<std::uint64_t>(total);
            carry = static_cast<unsigned>(total >> 64);
        }
        return sum;
    }
    Fixed operator-() const
    {
        Fixed negated;
        for (std::size_t i = 0; i < Words; ++i)
            negated.m_words[i] = ~m_words[i];
        return negated + FromShifted(1, 0);
    }
    friend Fixed operator-(const Fixed& a, const Fixed& b) { return a + -b; }

    // Non-negative operands; the product truncated to 320 fraction bits.
    friend Fixed operator*(const Fixed& a, const Fixed& b)
    {
        std::array<std::uint64_t, 2 * Words> product{};
        for (std::size_t i = 0; i < Words; ++i) {
            std::uint64_t carry = 0;
            for (std::size_t k = 0; k < Words; ++k) {
                const UInt128 term = UInt128{a.m_words[i]} * b.m_words[k] + product[i + k] + carry;
                product[i + k] = static_cast<std::uint64_t>(term);
                carry = static_cast<std::uint64_t>(term >> 64);
            }
            product[i + Words] = carry;
        }
        Fixed result;
        for (std::size_t i = 0; i < Words; ++i)
            result.m_words[i] = product[i + FractionBits / 64];
        return result;
    }
    // A non-negative value times a small whole number.
    Fixed Times(std::uint64_t factor) const
    {
        Fixed result;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < Words; ++i) {
            const UInt128 term = UInt128{m_words[i]} * factor + carry;
            result.m_words[i] = static_cast<std::uint64_t>(term);
            carry = static_cast<std::uint64_t>(term >> 64);
        }
        return result;
    }
    // A non-negative value divided by a whole number, truncated.
    Fixed DividedBy(std::uint64_t divisor) const
    {
        Fixed result;
        std::uint64_t remainder = 0;
        for (std::size_t i = Words; i-- > 0;) {
            const UInt128 numerator = (UInt128{remainder} << 64) | m_words[i];
            result.m_words[i] = static_cast<std::uint64_t>(numerator / divisor);
            remainder = static_cast<std::uint64_t>(numerator % divisor);
        }
        return result;
    }
    // A non-negative value divided by 2^count, 0 < count < 64, truncated.
    Fixed ShiftedRight(int count) const
    {
        Fixed result;
        for (std::size_t i = 0; i < Words; ++i) {
            result.m_words[i] = m_words[i] >> count;
            if (i + 1 < Words)
                result.m_words[i] |= m_words[i + 1] << (64 - count);
        }
        return result;
    }
    bool AtLeast(const Fixed& other) const { return !(*this - other).IsNegative(); }

private:
    std::array<std::uint64_t, Words> m_words{};
};

Bits Accurate(Bits x)
{
    const bool negative = IsNegative(x);
    const int unbiased = Exponent(x) - Bias;
    // x exactly: its last bit weighs 2^(unbiased - 63) >= 2^-133.
    Fixed argument = Fixed::FromShifted(x.significand, unbiased - 63 + Fixed::FractionBits);
    if (negative)
        argument = -argument;

    // x = k ln 2 + r with 0 <= r < ln 2; the step count of the fast path gives k within one.
    const Fixed ln2 = Fixed::FromWords(Ln2Accurate);
    std::int64_t k = StepCount(negative, unbiased, x.significand) >> 12;
    const std::uint64_t kMagnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    Fixed r = k < 0 ? argument + ln2.Times(kMagnitude) : argument - ln2.Times(kMagnitude);
    while (r.IsNegative()) {
        r = r + ln2;
        --k;
    }
    while (r.AtLeast(ln2)) {
        r = r - ln2;
        ++k;
    }

    // exp(r) = exp(r / 2^20)^(2^20): the series of the small argument converges fast, and the
    // twenty squarings lose 20 of the 320 bits.
    constexpr int Halvings = 20;
    const Fixed small = r.ShiftedRight(Halvings);
    Fixed sum = Fixed::One();
    Fixed term = Fixed::One();
    for (std::uint64_t i = 1; i <= 17; ++i) {
        term = (term * small).DividedBy(i);
        sum = sum + term;
    }
    for (int i = 0; i < Halvings; ++i)
        sum = sum * sum;

    // exp(r) in [1, 2): the integer bit is bit 320, so bits 193 ... 320 are the 128 kept.
    const UInt128 kept = (UInt128{sum.Word(5)} << 127) | (UInt128{sum.Word(4)} << 63) | (sum.Word(3) >> 1);
    const bool sticky = (sum.Word(3) & 1) != 0 || sum.Word(2) != 0 || sum.Word(1) != 0 || sum.Word(0) != 0;
    assert(sum.IntegerPart() == 1);  // r < ln 2 keeps exp(r) below 2
    const std::int64_t exponent = k + Bias;
    if (exponent >= MaxExponent)
        return Infinity(false);
    if (exponent < -200)
        return Zero(false);
    return Round(false, static_cast<int>(exponent), kept | (sticky ? 1 : 0));
}

} // namespace ExpDetail

Bits Exp(Bits x)
{
    const int exponent = Exponent(x);
    if (exponent == MaxExponent) {
        if (IsNaN(x))
            return {x.significand | QuietBit, x.signExponent};
        return IsNegative(x) ? Zero(false) : x;
    }
    if (exponent < TinyExponent)
        return Pack(false, Bias, IntegerBit);  // 1, zero included
    if (exponent >= HugeExponent)
        return IsNegative(x) ? Zero(false) : Infinity(false);

    const ExpDetail::Approximation approximation = ExpDetail::Approximate(x);
    // The rounding is decided unless a midpoint of two neighbours lies within the error bound.
    const int dropped = approximation.exponent >= 1 ? 64 : 65 - approximation.exponent;
    if (dropped > 128)
        return Zero(false);  // below half the smallest denormal, even with the error
    const UInt128 rest = dropped == 128 ? approximation.significand
                                        : approximation.significand & ((UInt128{1} << dropped) - 1);
    const UInt128 half = UInt128{1} << (dropped - 1);
    const UInt128 distance = rest > half ? rest - half : half - rest;
    if (distance <= ExpDetail::ErrorBound) [[unlikely]]
        return ExpDetail::Accurate(x);
    if (approximation.exponent >= MaxExponent)
        return Infinity(false);
    return Round(false, approximation.exponent, approximation.significand);
}

} // namespace Float80
