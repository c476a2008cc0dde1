#pragma once

// Extended, the type of every intermediate value: the 80-bit extended format (64-bit
// significand, 15-bit exponent), rounding to nearest, ties to even, at 64 bits, and rounded to
// 53 bits when stored as a double, exactly as an x87 store rounds.
//
// Where long double is that format (the x87 unit of x86 processors) Extended holds one and the
// hardware computes; everywhere else (aarch64 and WebAssembly, whose long double is a 128-bit
// format and gives other bits) it holds the bits of Float80.h, which computes with integers.
// OPERATOR_RELIABILITY_SOFT_EXTENDED forces the software one, so that x86 can test it. Both
// give the same bits for every operation here.
//
// Only what the program uses: + - * / and negation, comparisons, conversions from double and
// whole numbers (exact) and to double (rounded). Unchecked, as the hardware is with its
// exceptions masked: the steps that fail the program's way are in Checked.h.

#include "platform/numeric/Float80.h"

#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if !defined(OPERATOR_RELIABILITY_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) && \
    LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define OPERATOR_RELIABILITY_HARDWARE_EXTENDED 1
#endif

class Extended {
public:
#if OPERATOR_RELIABILITY_HARDWARE_EXTENDED
    static constexpr bool IsHardware = true;
#else
    static constexpr bool IsHardware = false;
#endif

    constexpr Extended() = default;  // zero
    constexpr Extended(double value);
    template <std::integral Integer>
    constexpr Extended(Integer value);

    // The value in the format's own bits, and back; the hardware's ten bytes, without padding.
    static Extended FromBits(Float80::Bits bits);
    Float80::Bits Bits() const;

    // Rounded to the nearest double, as storing does; beyond the double range an infinity.
    explicit operator double() const;

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended operator-() const;
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // IEEE comparisons: a NaN is unordered, so every one but != is false with it; -0 == +0.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator<=(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

    bool IsNaN() const;
    bool IsInfinity() const;
    bool IsFinite() const;
    bool IsNegative() const;
    // At most the largest double in magnitude (a NaN is not): the usual case, where no store
    // overflows, decided without classifying.
    bool IsWithinDoubleRange() const;
    // Truncated toward zero. Precondition: finite, and below 2^63 in magnitude.
    std::int64_t Truncate() const;

private:
#if OPERATOR_RELIABILITY_HARDWARE_EXTENDED
    constexpr explicit Extended(long double value) : m_value(value) {}
    long double m_value = 0;
#else
    constexpr explicit Extended(Float80::Bits bits) : m_bits(bits) {}
    Float80::Bits m_bits{0, 0};
#endif
};

#if OPERATOR_RELIABILITY_HARDWARE_EXTENDED

constexpr Extended::Extended(double value) : m_value(value) {}
template <std::integral Integer>
constexpr Extended::Extended(Integer value) : m_value(static_cast<long double>(value))
{
}

inline Extended Extended::FromBits(Float80::Bits bits)
{
    long double value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand, &bits.signExponent,
                sizeof bits.signExponent);
    return Extended(value);
}

inline Float80::Bits Extended::Bits() const
{
    Float80::Bits bits{};
    std::memcpy(&bits.significand, &m_value, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&m_value) + sizeof bits.significand,
                sizeof bits.signExponent);
    return bits;
}

inline Extended::operator double() const { return static_cast<double>(m_value); }
inline Extended operator+(Extended a, Extended b) { return Extended(a.m_value + b.m_value); }
inline Extended operator-(Extended a, Extended b) { return Extended(a.m_value - b.m_value); }
inline Extended operator*(Extended a, Extended b) { return Extended(a.m_value * b.m_value); }
inline Extended operator/(Extended a, Extended b) { return Extended(a.m_value / b.m_value); }
inline Extended Extended::operator-() const { return Extended(-m_value); }
inline bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
inline bool operator<(Extended a, Extended b) { return a.m_value < b.m_value; }
inline bool operator<=(Extended a, Extended b) { return a.m_value <= b.m_value; }

// A comparison with a double constant, which the x87 unit loads in one short step.
inline bool Extended::IsWithinDoubleRange() const
{
    return (m_value < 0 ? -m_value : m_value) <= DBL_MAX;
}

inline std::int64_t Extended::Truncate() const { return static_cast<std::int64_t>(m_value); }

// Classified in the x87 registers: through Bits() each would be a ten-byte store and loads
// that cannot be forwarded from it, which the compiler may even hoist onto the usual path.
inline bool Extended::IsNaN() const { return std::isnan(m_value); }
inline bool Extended::IsInfinity() const { return std::isinf(m_value); }
inline bool Extended::IsFinite() const { return std::isfinite(m_value); }
inline bool Extended::IsNegative() const { return std::signbit(m_value); }

#else

constexpr Extended::Extended(double value) : m_bits(Float80::FromDouble(value)) {}
template <std::integral Integer>
constexpr Extended::Extended(Integer value)
    : m_bits(std::is_signed_v<Integer> ? Float80::FromInteger(static_cast<std::int64_t>(value))
                                       : Float80::FromUnsigned(false, static_cast<std::uint64_t>(value)))
{
}

inline Extended Extended::FromBits(Float80::Bits bits) { return Extended(bits); }
inline Float80::Bits Extended::Bits() const { return m_bits; }
inline Extended::operator double() const { return Float80::ToDouble(m_bits); }
inline Extended operator+(Extended a, Extended b) { return Extended(Float80::Add(a.m_bits, b.m_bits)); }
inline Extended operator-(Extended a, Extended b) { return Extended(Float80::Subtract(a.m_bits, b.m_bits)); }
inline Extended operator*(Extended a, Extended b) { return Extended(Float80::Multiply(a.m_bits, b.m_bits)); }
inline Extended operator/(Extended a, Extended b) { return Extended(Float80::Divide(a.m_bits, b.m_bits)); }
inline Extended Extended::operator-() const { return Extended(Float80::Negate(m_bits)); }
inline bool operator==(Extended a, Extended b) { return Float80::Equal(a.m_bits, b.m_bits); }
inline bool operator<(Extended a, Extended b) { return Float80::Less(a.m_bits, b.m_bits); }
inline bool operator<=(Extended a, Extended b) { return Float80::LessOrEqual(a.m_bits, b.m_bits); }

inline bool Extended::IsWithinDoubleRange() const
{
    return Float80::Magnitude(m_bits) <= Float80::Magnitude(Float80::FromDouble(DBL_MAX));
}
inline std::int64_t Extended::Truncate() const { return Float80::TruncateToInteger(m_bits); }

inline bool Extended::IsNaN() const { return Float80::IsNaN(m_bits); }
inline bool Extended::IsInfinity() const { return Float80::IsInfinity(m_bits); }
inline bool Extended::IsFinite() const { return Float80::Exponent(m_bits) != Float80::MaxExponent; }
inline bool Extended::IsNegative() const { return Float80::IsNegative(m_bits); }

#endif

// The limits of the format, as for the built-in types: the same values in either build.
template <>
class std::numeric_limits<Extended> {
public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr std::float_round_style round_style = std::round_to_nearest;

    static Extended infinity() { return Extended::FromBits(Float80::Infinity(false)); }
    static Extended quiet_NaN() { return Extended::FromBits(Float80::Pack(false, Float80::MaxExponent, Float80::IntegerBit | Float80::QuietBit)); }
    static Extended max() { return Extended::FromBits(Float80::Max); }
    static Extended lowest() { return Extended::FromBits(Float80::Negate(Float80::Max)); }
    static Extended min() { return Extended::FromBits(Float80::Pack(false, 1, Float80::IntegerBit)); }
    static Extended denorm_min() { return Extended::FromBits(Float80::Pack(false, 0, 1)); }
};
