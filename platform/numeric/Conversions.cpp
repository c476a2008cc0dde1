#include "Conversions.h"

#include "BigUnsigned.h"
#include "Utf8.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cmath>
#include <cstdlib>

namespace {

char32_t g_decimalSeparator = U'.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }

// 10^n for n <= 27 is exact in the extended format, since 5^27 < 2^64 fits the significand:
// one multiplication or division by it is then the scaling correctly rounded.
constexpr int ExactPowersOfTen = 28;
constexpr auto exactPowersOfTen = [] {
    std::array<Float80::Bits, ExactPowersOfTen> powers{};
    std::uint64_t fivePower = 1;
    for (int n = 0; n < ExactPowersOfTen; ++n) {
        powers[static_cast<std::size_t>(n)] = Float80::RoundScaled(false, fivePower, false, n);
        fivePower *= 5;
    }
    return powers;
}();

// digits * 10^scale exactly, then rounded once. Precondition: digits is a finite whole number
// above zero.
Extended ScaleExactly(Extended digits, std::int64_t scale)
{
    // Beyond these the result is beyond the range or below half its smallest denormal
    // whatever the digits: digits < 2^16384 < 10^4933.3, and 10^-4951 is about that denormal.
    constexpr std::int64_t AlwaysInfinite = 4934 + 20;
    constexpr std::int64_t AlwaysZero = -(4933 + 4952);
    const Float80::Bits bits = digits.Bits();
    // digits = significand * 2^binary, binary possibly negative for digits below 2^63.
    const std::uint64_t significand = bits.significand;
    const std::int64_t binary = Float80::Exponent(bits) - Float80::Bias - 63;
    if (scale >= 0) {
        if (scale < ExactPowersOfTen)
            return digits * Extended::FromBits(exactPowersOfTen[static_cast<std::size_t>(scale)]);
        if (scale > AlwaysInfinite)
            return Extended::FromBits(Float80::Infinity(false));
        const ScaledBinary exact = ScaleByPowerOfTen(BigUnsigned(significand), scale);
        return Extended::FromBits(Float80::RoundScaled(false, exact.significand, exact.sticky, binary + exact.scale));
    }
    if (-scale < ExactPowersOfTen)
        return digits / Extended::FromBits(exactPowersOfTen[static_cast<std::size_t>(-scale)]);
    if (scale < AlwaysZero)
        return 0;
    const ScaledBinary exact = ScaleByPowerOfTen(BigUnsigned(significand), scale);
    return Extended::FromBits(Float80::RoundScaled(false, exact.significand, exact.sticky, binary + exact.scale));
}

// value * 10 + digit in extended precision, digit by digit. While the value stays below
// 2^64 every step is exact, so a 64-bit integer gives the same bits faster; past that, each
// step rounds, as the extended arithmetic does.
class DigitAccumulator {
public:
    void Add(int digit)
    {
        if (m_exact) {
            if (m_whole <= (~std::uint64_t{0} - 9) / 10) {
                m_whole = m_whole * 10 + static_cast<std::uint64_t>(digit);
                return;
            }
            m_exact = false;
            m_value = m_whole;
        }
        m_value = m_value * 10 + digit;
    }
    Extended Value() const { return m_exact ? Extended(m_whole) : m_value; }

private:
    bool m_exact = true;
    std::uint64_t m_whole = 0;
    Extended m_value;
};

[[noreturn]] void ThrowNotAFloat(std::string_view text)
{
    throw EConvertError("'", text, "' is not a valid floating point value");
}

} // namespace

char32_t DecimalSeparator() noexcept { return g_decimalSeparator; }

void SetDecimalSeparator(char32_t separator) noexcept { g_decimalSeparator = separator; }

char32_t SeparatorFromLocaleSymbol(std::string_view symbol) noexcept
{
    if (symbol.empty())
        return U'.';
    std::size_t position = 0;
    const char32_t first = Utf8::Decode(symbol, position);
    if (first == Utf8::Invalid || position != symbol.size())
        return U'.';
    return first;
}

Extended StrToExtended(std::string_view text, char32_t separator)
{
    const std::string separatorText = Utf8::Encode(separator);
    const std::size_t end = text.size();
    std::size_t i = 0;

    while (i < end && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    DigitAccumulator digits;
    bool sawMantissa = false;
    while (i < end && IsDigit(text[i])) {
        digits.Add(DigitValue(text[i++]));
        sawMantissa = true;
    }
    std::int64_t fractionDigits = 0;
    if (text.substr(i).starts_with(separatorText)) {
        i += separatorText.size();
        sawMantissa = true;
        while (i < end && IsDigit(text[i])) {
            digits.Add(DigitValue(text[i++]));
            ++fractionDigits;
        }
    }
    if (!sawMantissa)
        ThrowNotAFloat(text);

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        while (i < end && IsDigit(text[i])) {
            // Saturates, so that a long run of digits cannot overflow the counter.
            if (exponent < ExponentLimit)
                exponent = exponent * 10 + DigitValue(text[i]);
            ++i;
        }
        if (exponent >= ExponentLimit)
            ThrowNotAFloat(text);
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < end && text[i] == ' ')
        ++i;
    if (i != end)
        ThrowNotAFloat(text);

    // More digits than the extended range holds stay infinite through the scaling, and are
    // refused with every other result beyond that range.
    const Extended accumulated = digits.Value();
    if (accumulated.IsInfinity())
        ThrowNotAFloat(text);
    const Extended magnitude = accumulated == 0 ? accumulated : ScaleExactly(accumulated, exponent - fractionDigits);
    if (magnitude.IsInfinity())
        ThrowNotAFloat(text);
    return negative ? -magnitude : magnitude;
}

double StrToFloat(std::string_view text, char32_t separator)
{
    return Checked::ToDouble(StrToExtended(text, separator));
}

double StrToFloat(std::string_view text) { return StrToFloat(text, DecimalSeparator()); }

namespace {

constexpr std::uint64_t PowerOfTen18 = 1000000000000000000;

// 5^n for n < 28, each below 2^64.
constexpr auto FivePowers = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

// The nine decimal digits of value < 10^9, leading zeros included.
void WriteNineDigits(char* out, std::uint32_t value)
{
    for (int k = 8; k >= 0; --k) {
        out[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// round(value * 10^-power) with ties to even, where value = significand * 2^binary. Exact:
// 128-bit integers where the scaled value and its divisor fit them, else BigUnsigned.
std::uint64_t ScaleToDecimal(std::uint64_t significand, int binary, int power)
{
    // value * 10^-power = significand * 5^-power * 2^(binary - power).
    const int twos = binary - power;
    std::uint64_t quotient;
    int againstHalf;  // the rest below the quotient, against one half
    if (power <= 0 && -power < 28 && twos < 0 && twos > -128) {
        // Below 2^53 * 5^27 < 2^116.
        const Float80::UInt128 scaled = Float80::UInt128{significand} * FivePowers[static_cast<std::size_t>(-power)];
        const int shift = -twos;
        quotient = static_cast<std::uint64_t>(scaled >> shift);
        const Float80::UInt128 rest = scaled & ((Float80::UInt128{1} << shift) - 1);
        const Float80::UInt128 half = Float80::UInt128{1} << (shift - 1);
        againstHalf = rest < half ? -1 : rest > half ? 1 : 0;
    } else {
        BigUnsigned numerator(significand);
        BigUnsigned divisor(1);
        if (power <= 0)
            numerator.MultiplyBy(BigUnsigned::PowerOfFive(-power));
        else
            divisor = BigUnsigned::PowerOfFive(power);
        if (twos >= 0)
            numerator.ShiftLeft(twos);
        else
            divisor.ShiftLeft(-twos);
        const BigUnsigned::Quotient exact = BigUnsigned::Divide(numerator, divisor);
        quotient = static_cast<std::uint64_t>(exact.value);
        againstHalf = exact.remainderIsZero ? -1 : exact.remainderAgainstHalf;
    }
    if (againstHalf > 0 || (againstHalf == 0 && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

} // namespace

DecimalDigits RoundToDigits(double value, int precision)
{
    assert(precision >= 1 && precision <= MaxFormatPrecision);
    assert(std::isfinite(value) && value != 0);
    const auto bits = Float80::BitCast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int binary = (biased == 0 ? 1 : biased) - 1075;

    // The first rounding: the exact value to MaxFormatPrecision digits, ties to even, as
    // d * 10^power with 10^17 <= d < 10^18. The estimate of the power from the binary
    // exponent (log10 2 = 0.30103 = 78913 / 2^18) is at most one too small.
    const int topBit = binary + 63 - std::countl_zero(significand);
    int power = ((topBit * 78913) >> 18) - (MaxFormatPrecision - 1);
    std::uint64_t digits = ScaleToDecimal(significand, binary, power);
    if (digits >= PowerOfTen18) {
        ++power;
        digits = ScaleToDecimal(significand, binary, power);
    }
    DecimalDigits result;
    if (digits == PowerOfTen18) {  // rounded up to the next power of ten
        digits /= 10;
        ++power;
    }
    // Two halves of nine digits: two short chains of divisions instead of one long one.
    static_assert(MaxFormatPrecision == 18);
    WriteNineDigits(result.digits.data(), static_cast<std::uint32_t>(digits / 1000000000));
    WriteNineDigits(result.digits.data() + 9, static_cast<std::uint32_t>(digits % 1000000000));
    result.exponent = power + MaxFormatPrecision;

    // The second rounding: half up at digit precision + 1.
    int count = precision;
    if (precision < MaxFormatPrecision && result.digits[static_cast<std::size_t>(precision)] >= '5') {
        int k = precision - 1;
        while (k >= 0 && result.digits[static_cast<std::size_t>(k)] == '9')
            result.digits[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0) {
            ++result.digits[static_cast<std::size_t>(k)];
        } else {
            result.digits[0] = '1';
            count = 1;
            ++result.exponent;
        }
    }
    while (count > 1 && result.digits[static_cast<std::size_t>(count - 1)] == '0')
        --count;
    result.count = count;
    return result;
}

void AppendFixed(std::string& text, const DecimalDigits& number, char32_t separator)
{
    const std::string_view significant = number.Significant();
    if (number.exponent <= 0) {
        text += '0';
        Utf8::Append(text, separator);
        text.append(static_cast<std::size_t>(-number.exponent), '0');
        text += significant;
    } else if (static_cast<std::size_t>(number.exponent) >= significant.size()) {
        text += significant;
        text.append(static_cast<std::size_t>(number.exponent) - significant.size(), '0');
    } else {
        text += significant.substr(0, static_cast<std::size_t>(number.exponent));
        Utf8::Append(text, separator);
        text += significant.substr(static_cast<std::size_t>(number.exponent));
    }
}

void AppendScientific(std::string& text, const DecimalDigits& number, char32_t separator)
{
    const std::string_view significant = number.Significant();
    text += significant[0];
    if (significant.size() > 1) {
        Utf8::Append(text, separator);
        text += significant.substr(1);
    }
    text += 'E';
    const int power = number.exponent - 1;
    if (power < 0)
        text += '-';
    text += std::to_string(power < 0 ? -power : power);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, char32_t separator)
{
    assert(format == ffGeneral);
    (void)format;

    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";

    const DecimalDigits number = RoundToDigits(value, precision);
    std::string text;
    if (value < 0)
        text += '-';
    if (number.exponent >= -3 && number.exponent <= precision)
        AppendFixed(text, number, separator);
    else
        AppendScientific(text, number, separator);
    return text;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision)
{
    return FloatToStrF(value, format, precision, DecimalSeparator());
}
