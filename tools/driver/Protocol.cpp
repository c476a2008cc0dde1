#include "tools/driver/Protocol.h"

#include "platform/numeric/BigUnsigned.h"
#include "platform/numeric/Utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Driver {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

} // namespace

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            throw UsageError("a backslash at the end of the text");
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                throw UsageError("\\x needs two hexadecimal digits");
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            throw UsageError(std::string("unknown escape \\") + text[i]);
        }
    }
    return out;
}

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == ' ' && (i == 0 || i + 1 == text.size())) {
            out += "\\s";
            ++i;
        } else if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte == '\t') {
            out += "\\t";
            ++i;
        } else if (byte == '\n') {
            out += "\\n";
            ++i;
        } else if (byte == '\r') {
            out += "\\r";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHexByte(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += text[i++];
        } else {
            std::size_t next = i;
            if (Utf8::Decode(text, next) == Utf8::Invalid) {
                AppendHexByte(out, byte);
                ++i;
            } else {
                out.append(text.substr(i, next - i));
                i = next;
            }
        }
    }
    return out;
}

std::string FormatDouble(double value)
{
    if (value != value)
        return "nan";
    const auto bits = Float80::BitCast<std::uint64_t>(value);
    std::string out = (bits >> 63) != 0 ? "-" : "";
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF)
        return out + "inf";
    // A normal value is 1.fraction * 2^exponent, a denormal one 0.fraction * 2^-1022, zero 0p+0;
    // the fraction's 13 hexadecimal digits without their trailing zeros.
    out += biased == 0 ? "0x0" : "0x1";
    const int exponent = biased == 0 ? (fraction == 0 ? 0 : -1022) : biased - 1023;
    if (fraction != 0) {
        out += '.';
        int digits = 13;
        while ((fraction & 0xF) == 0) {
            fraction >>= 4;
            --digits;
        }
        for (int i = digits - 1; i >= 0; --i)
            out += "0123456789abcdef"[(fraction >> (4 * i)) & 0xF];
    }
    out += exponent < 0 ? "p-" : "p+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// Digits of the given base, with at most one point among them: the whole number they make
// (the point ignored) and how many came after the point. Empty when there are none.
struct Digits {
    BigUnsigned value;
    std::int64_t count = 0;
    std::int64_t afterPoint = 0;
};

Digits ReadDigits(std::string_view& rest, std::uint32_t base)
{
    Digits digits;
    bool point = false;
    while (!rest.empty()) {
        const int digit = HexValue(rest.front());
        if (rest.front() == '.' && !point) {
            point = true;
        } else if (digit >= 0 && static_cast<std::uint32_t>(digit) < base) {
            digits.value.MultiplyBy(base);
            digits.value.Add(static_cast<std::uint32_t>(digit));
            ++digits.count;
            digits.afterPoint += point ? 1 : 0;
        } else {
            break;
        }
        rest.remove_prefix(1);
    }
    return digits;
}

// An exponent of decimal digits with an optional sign, saturated far beyond any double.
bool ReadExponent(std::string_view& rest, std::int64_t& exponent)
{
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() < '0' || rest.front() > '9')
        return false;
    exponent = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        exponent = std::min<std::int64_t>(exponent * 10 + (rest.front() - '0'), 100000000);
        rest.remove_prefix(1);
    }
    if (negative)
        exponent = -exponent;
    return true;
}

} // namespace

double ParseDouble(std::string_view word)
{
    const auto notADouble = [&] { return UsageError("not a double: " + std::string(word)); };
    std::string_view rest = word;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity"))
        return sign * std::numeric_limits<double>::infinity();
    if (EqualsIgnoringCase(rest, "nan"))
        return sign * std::numeric_limits<double>::quiet_NaN();
    const bool hexadecimal = rest.starts_with("0x") || rest.starts_with("0X");
    if (hexadecimal)
        rest.remove_prefix(2);
    // The hexadecimal form: digits * 16^-afterPoint * 2^exponent; the decimal one: digits *
    // 10^(exponent - afterPoint). Both rounded once, to nearest.
    Digits digits = ReadDigits(rest, hexadecimal ? 16 : 10);
    if (digits.count == 0)
        throw notADouble();
    std::int64_t exponent = 0;
    if (!rest.empty() && (hexadecimal ? (rest.front() == 'p' || rest.front() == 'P') : (rest.front() == 'e' || rest.front() == 'E'))) {
        rest.remove_prefix(1);
        if (!ReadExponent(rest, exponent))
            throw notADouble();
    } else if (hexadecimal) {
        throw notADouble();  // C's form needs its binary exponent
    }
    if (!rest.empty())
        throw notADouble();
    if (digits.value.IsZero())
        return sign * 0.0;
    // A number that rounds to infinity, or to zero, is beyond the doubles: not a double either.
    const auto inRange = [&](double value) {
        if (std::isinf(value) || value == 0)
            throw notADouble();
        return value;
    };
    if (hexadecimal) {
        const std::int64_t low = std::max<std::int64_t>(digits.value.BitLength() - 128, 0);
        return inRange(Float80::RoundScaledToDouble(negative, digits.value.BitsFrom(low), digits.value.AnyBelow(low),
                                                    exponent - 4 * digits.afterPoint + low));
    }
    const std::int64_t power = exponent - digits.afterPoint;
    // Far beyond the double range either way, whatever the digits (fewer than 10^8 of them).
    if (power > 400 || power + digits.count < -400)
        throw notADouble();
    const ScaledBinary exact = ScaleByPowerOfTen(digits.value, power);
    return inRange(Float80::RoundScaledToDouble(negative, exact.significand, exact.sticky, exact.scale));
}

void ExpectNoArguments(std::string_view command, std::string_view arguments)
{
    if (!arguments.empty())
        throw UsageError(std::string(command) + " takes no arguments");
}

std::string PathArgument(std::string_view command, std::string_view arguments)
{
    std::string path = Unescape(arguments);
    if (path.empty())
        throw UsageError(std::string(command) + " needs a path");
    return path;
}

std::vector<std::string_view> SplitWords(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    bool wellFormed = words.size() == count;
    for (const auto word : words)
        wellFormed = wellFormed && !word.empty();
    if (!wellFormed)
        throw UsageError("expected " + std::to_string(count) + (count == 1 ? " word" : " words"));
    return words;
}

} // namespace Driver
