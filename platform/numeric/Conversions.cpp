#include "Conversions.h"

#include "Utf8.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

char32_t g_decimalSeparator = U'.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }

// The largest power of ten below the extended range (its maximum is about 1.19e4932).
constexpr int MaxExtendedPowerOfTen = 4932;

// 10^n for 0 <= n <= MaxExtendedPowerOfTen. Up to 10^27 the power is exact, since
// 5^27 < 2^64 fits the mantissa; beyond, the library's power is within an ulp or so.
Extended PowerOfTen(int n)
{
    static constexpr auto exact = [] {
        std::array<Extended, 28> powers{};
        Extended power = 1;
        for (auto& p : powers) {
            p = power;
            power *= 10;
        }
        return powers;
    }();
    if (n < static_cast<int>(exact.size()))
        return exact[static_cast<std::size_t>(n)];
    return std::pow(Extended{10}, static_cast<Extended>(n));
}

// digits * 10^scale for a whole number digits >= 1. A positive power is a single product and
// overflows to infinity where the result would; a negative one divides (more exact than
// multiplying by an inexact reciprocal), in steps when the power itself is beyond the range.
Extended ScaleByPowerOfTen(Extended digits, std::int64_t scale)
{
    if (scale >= 0) {
        if (scale > MaxExtendedPowerOfTen)
            return std::numeric_limits<Extended>::infinity();
        return digits * PowerOfTen(static_cast<int>(scale));
    }
    std::int64_t remaining = -scale;
    while (remaining > MaxExtendedPowerOfTen && digits != 0) {
        digits /= PowerOfTen(MaxExtendedPowerOfTen);
        remaining -= MaxExtendedPowerOfTen;
    }
    return digits / PowerOfTen(static_cast<int>(remaining));
}

[[noreturn]] void ThrowNotAFloat(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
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

    Extended digits = 0;
    bool sawMantissa = false;
    while (i < end && IsDigit(text[i])) {
        digits = digits * 10 + DigitValue(text[i++]);
        sawMantissa = true;
    }
    std::int64_t fractionDigits = 0;
    if (text.substr(i).starts_with(separatorText)) {
        i += separatorText.size();
        sawMantissa = true;
        while (i < end && IsDigit(text[i])) {
            digits = digits * 10 + DigitValue(text[i++]);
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
    const Extended magnitude = digits == 0 ? digits : ScaleByPowerOfTen(digits, exponent - fractionDigits);
    if (std::isinf(magnitude))
        ThrowNotAFloat(text);
    return negative ? -magnitude : magnitude;
}

double StrToFloat(std::string_view text, char32_t separator)
{
    return Checked::ToDouble(StrToExtended(text, separator));
}

double StrToFloat(std::string_view text) { return StrToFloat(text, DecimalSeparator()); }

std::string FloatToStrF(double value, TFloatFormat format, int precision, char32_t separator)
{
    assert(format == ffGeneral);
    assert(precision >= 1 && precision <= MaxFormatPrecision);
    (void)format;

    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";

    // "d.ddddddddddddddddde-dd": the exact value correctly rounded to 18 digits, ties to even.
    std::array<char, 32> scientific{};
    const auto [last, error] = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                             std::fabs(value), std::chars_format::scientific,
                                             MaxFormatPrecision - 1);
    assert(error == std::errc{});
    (void)error;

    std::array<char, MaxFormatPrecision> digits{};
    digits[0] = scientific[0];
    for (int k = 1; k < MaxFormatPrecision; ++k)
        digits[static_cast<std::size_t>(k)] = scientific[static_cast<std::size_t>(k) + 1];
    const char* exponentText = scientific.data() + MaxFormatPrecision + 2;  // past "e"
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, last, exponent);
    // As 0.d1d2... * 10^exponent.
    ++exponent;

    // The second rounding: half up at digit precision + 1.
    int count = precision;
    if (precision < MaxFormatPrecision && digits[static_cast<std::size_t>(precision)] >= '5') {
        int k = precision - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0) {
            ++digits[static_cast<std::size_t>(k)];
        } else {
            digits[0] = '1';
            count = 1;
            ++exponent;
        }
    }
    while (count > 1 && digits[static_cast<std::size_t>(count - 1)] == '0')
        --count;
    const std::string_view significant(digits.data(), static_cast<std::size_t>(count));

    std::string text;
    if (value < 0)
        text += '-';
    if (exponent >= -3 && exponent <= precision) {
        if (exponent <= 0) {
            text += '0';
            Utf8::Append(text, separator);
            text.append(static_cast<std::size_t>(-exponent), '0');
            text += significant;
        } else if (static_cast<std::size_t>(exponent) >= significant.size()) {
            text += significant;
            text.append(static_cast<std::size_t>(exponent) - significant.size(), '0');
        } else {
            text += significant.substr(0, static_cast<std::size_t>(exponent));
            Utf8::Append(text, separator);
            text += significant.substr(static_cast<std::size_t>(exponent));
        }
    } else {
        text += significant[0];
        if (significant.size() > 1) {
            Utf8::Append(text, separator);
            text += significant.substr(1);
        }
        text += 'E';
        const int power = exponent - 1;
        if (power < 0)
            text += '-';
        text += std::to_string(power < 0 ? -power : power);
    }
    return text;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision)
{
    return FloatToStrF(value, format, precision, DecimalSeparator());
}
