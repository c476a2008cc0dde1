#include "tools/driver/Protocol.h"

#include "platform/numeric/Utf8.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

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
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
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

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Far beyond any double and any shift that digits in memory can make (four bits a digit), and
// far from overflowing what they are added to.
constexpr std::int64_t ExponentCeiling = std::int64_t{1} << 50;

// An exponent of decimal digits with an optional sign, saturated at the ceiling; false when
// there are no digits.
bool ReadBinaryExponent(std::string_view& rest, std::int64_t& exponent)
{
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || !IsDecimalDigit(rest.front()))
        return false;
    exponent = 0;
    while (!rest.empty() && IsDecimalDigit(rest.front())) {
        exponent = std::min(exponent * 10 + (rest.front() - '0'), ExponentCeiling);
        rest.remove_prefix(1);
    }
    if (negative)
        exponent = -exponent;
    return true;
}

// A hexadecimal significand cut to its first 16 significant digits, at least 61 bits, which is
// more than the 53 of a double and its rounding bit: value = (bits + a little, where sticky) *
// 2^scale.
struct HexSignificand {
    std::uint64_t bits = 0;
    bool sticky = false;
    std::int64_t scale = 0;
    std::int64_t digits = 0;
};

HexSignificand ReadHexSignificand(std::string_view& rest)
{
    constexpr int KeptDigits = 16;
    HexSignificand significand;
    int kept = 0;
    bool point = false;
    for (; !rest.empty(); rest.remove_prefix(1)) {
        if (rest.front() == '.' && !point) {
            point = true;
            continue;
        }
        const int digit = HexValue(rest.front());
        if (digit < 0)
            break;
        ++significand.digits;
        if (kept < KeptDigits && (kept > 0 || digit != 0)) {
            significand.bits = significand.bits * 16 + static_cast<std::uint64_t>(digit);
            ++kept;
            significand.scale -= point ? 4 : 0;
        } else if (kept == 0) {
            significand.scale -= point ? 4 : 0;  // a leading zero
        } else {
            significand.sticky |= digit != 0;
            significand.scale += point ? 0 : 4;
        }
    }
    return significand;
}

// (bits + a little, where sticky) * 2^exponent to the nearest double, ties to even, with
// denormals; beyond the largest double an infinity. Precondition: bits is not zero.
//
// The result is kept * 2^last, the last bit kept weighing 2^(leading - 52), or 2^-1074 where
// that is less. Its encoding is ((last + 1074) << 52) + kept alike for a denormal (last = -1074,
// kept < 2^52), a normal double (kept's leading bit adds the one to the biased exponent
// last + 1074), and a carry to 2^53 (the next binade's 2^52 * 2^(last + 1)).
double RoundToDouble(bool negative, std::uint64_t bits, bool sticky, std::int64_t exponent)
{
    const int leadingZeros = std::countl_zero(bits);
    bits <<= leadingZeros;
    exponent -= leadingZeros;  // bit 63 set, weighing 2^(exponent + 63)
    constexpr std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
    std::uint64_t encoding = infinity;
    if (exponent + 63 <= 1023) {
        const std::int64_t last = std::max<std::int64_t>(exponent + 63 - 52, -1074);
        const std::int64_t dropped = last - exponent;  // 11 or more
        std::uint64_t kept = 0;
        bool up = false;
        if (dropped <= 64) {
            // Below half of the last bit kept rounds down, above it up, at it to the even one.
            kept = dropped == 64 ? 0 : bits >> dropped;
            const std::uint64_t rest = dropped == 64 ? bits : bits & ((std::uint64_t{1} << dropped) - 1);
            const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
            up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
        }
        // Beyond 64 dropped bits the value is below half of 2^-1074: zero.
        encoding = std::min((static_cast<std::uint64_t>(last + 1074) << 52) + kept + (up ? 1 : 0), infinity);
    }
    if (negative)
        encoding |= std::uint64_t{1} << 63;
    double value;
    std::memcpy(&value, &encoding, sizeof value);
    return value;
}

// A number that rounds to infinity, or to zero, is beyond the doubles: not a double either.
std::optional<double> WithinTheDoubles(double value)
{
    if (std::isinf(value) || value == 0)
        return std::nullopt;
    return value;
}

// C's hexadecimal form after its "0x": hexadecimal digits with at most one point among them,
// then "p" and a binary exponent.
std::optional<double> ReadHexadecimal(bool negative, std::string_view rest)
{
    const HexSignificand significand = ReadHexSignificand(rest);
    std::int64_t exponent = 0;
    if (significand.digits == 0 || rest.empty() || (rest.front() != 'p' && rest.front() != 'P'))
        return std::nullopt;
    rest.remove_prefix(1);
    if (!ReadBinaryExponent(rest, exponent) || !rest.empty())
        return std::nullopt;
    if (significand.bits == 0)
        return negative ? -0.0 : 0.0;
    return WithinTheDoubles(RoundToDouble(negative, significand.bits, significand.sticky, significand.scale + exponent));
}

// Plain decimal: digits with at most one point among them, at least one digit, then optionally
// "e" or "E", a sign and digits. The grammar is checked here and the value read by fast_float,
// which is made for it: correctly rounded, in time linear in the text.
std::optional<double> ReadDecimal(bool negative, std::string_view rest)
{
    std::size_t i = 0;
    bool nonZero = false;
    std::size_t digits = 0;
    for (bool point = false; i < rest.size(); ++i) {
        if (rest[i] == '.' && !point) {
            point = true;
        } else if (IsDecimalDigit(rest[i])) {
            ++digits;
            nonZero |= rest[i] != '0';
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            ++i;
        if (i == rest.size() || !IsDecimalDigit(rest[i]))
            return std::nullopt;
        while (i < rest.size() && IsDecimalDigit(rest[i]))
            ++i;
    }
    if (i != rest.size())
        return std::nullopt;
    if (!nonZero)
        return negative ? -0.0 : 0.0;
    double value = 0;
    const auto [end, error] = fast_float::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{} || end != rest.data() + rest.size())
        return std::nullopt;  // not reached: fast_float reads every text of the grammar above
    return WithinTheDoubles(negative ? -value : value);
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
    if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (EqualsIgnoringCase(rest, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    const bool hexadecimal = rest.starts_with("0x") || rest.starts_with("0X");
    const std::optional<double> value = hexadecimal ? ReadHexadecimal(negative, rest.substr(2)) : ReadDecimal(negative, rest);
    if (!value)
        throw notADouble();
    return *value;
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
