#pragma once

// What the fuzz targets compare the conversions with: decimal limits written out from exact
// arithmetic, and the C library's own conversions, which share no code with ours.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace Reference {

// A finding: says what and on which text, and ends the run as a crash, which libFuzzer keeps.
[[noreturn]] inline void Fail(std::string_view what, std::string_view text)
{
    std::fprintf(stderr, "%.*s\n  text (hex):", static_cast<int>(what.size()), what.data());
    for (const char c : text)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

// A positive limit as its first 19 significant digits and the decimal exponent of the first.
struct DecimalLimit {
    std::uint64_t digits;
    int exponent;
};

// The largest extended value, (2^64 - 1) * 2^16320 = 1.189731495357231765021...e4932.
inline constexpr DecimalLimit ExtendedMax{1189731495357231765, 4932};
// Where a store to double overflows, 2^1024 - 2^970 = 1.797693134862315807937...e308.
inline constexpr DecimalLimit DoubleOverflow{1797693134862315807, 308};

// The four largest doubles, from 0x1.ffffffffffffcp+1023 on, are 1.79769313486232E308 in 15
// digits (their 18-digit roundings run from 1.79769313486231511e308 up), and that text is
// beyond the double overflow above: for them alone, writing and reading back overflows.
inline constexpr double FirstDoubleWithOverflowingText = 0x1.ffffffffffffcp+1023;

enum class Side { Below, Near, Above };

// Where digits * 10^(exponent - digits.size() + 1) lies against a limit, for a digit string
// without leading zeros; Near when the two are within the relative tolerance.
inline Side Compare(std::string_view digits, std::int64_t exponent, DecimalLimit limit, long double tolerance)
{
    if (exponent < limit.exponent - 1)
        return Side::Below;
    if (exponent > limit.exponent + 1)
        return Side::Above;
    // The first 19 digits: what is cut off is below 10^-18 of the value, far inside tolerance.
    long double leading = 0;
    for (std::size_t i = 0; i < 19; ++i)
        leading = leading * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    long double ratio = leading / static_cast<long double>(limit.digits);
    if (exponent < limit.exponent)
        ratio /= 10;
    else if (exponent > limit.exponent)
        ratio *= 10;
    if (ratio < 1 - tolerance)
        return Side::Below;
    if (ratio > 1 + tolerance)
        return Side::Above;
    return Side::Near;
}

// The C library's correctly rounded reading of a text in its own syntax ("-12.5e-3").
inline long double ParseLongDouble(const std::string& text)
{
    char* end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        Fail("the reference could not read its own syntax", text);
    return value;
}

inline double ParseDouble(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        Fail("the reference could not read its own syntax", text);
    return value;
}

// The decimal exponent of the first significant digit of a finite non-zero double, from the
// C library's exact printing.
inline int DecimalExponent(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", value);
    return std::atoi(std::string_view(text).substr(std::string_view(text).find('e') + 1).data());
}

// Half a unit in the fifteenth significant digit: how far a correct 15-digit text may lie from
// the value. The first rounding to 18 digits may add half a unit in the eighteenth.
inline long double FifteenDigitTolerance(double value)
{
    const int exponent = DecimalExponent(value);
    return 0.5005L * std::pow(10.0L, static_cast<long double>(exponent - 14));
}

// Distance in doubles; finite values only.
inline std::int64_t UlpDistance(double a, double b)
{
    const auto ordinal = [](double x) {
        const auto bits = std::bit_cast<std::int64_t>(x);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t distance = ordinal(a) - ordinal(b);
    return distance < 0 ? -distance : distance;
}

} // namespace Reference
