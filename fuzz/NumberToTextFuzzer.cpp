// Number to text on any double: the first byte picks the separator as the text target does
// (bit 1: "." when set, ","), the next eight are the double's bits, little-endian.
//
// The text is "0", "INF", "-INF" or "NAN" for the special values, otherwise the fixed or the
// scientific notation of Conversions.h with at most 15 significant digits, within half a unit
// of the fifteenth digit of the value; read back, it gives a double that writes the same text.

#include "fuzz/Reference.h"
#include "platform/numeric/Conversions.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text as 0.d1...dn * 10^E, or why it is not well formed.
struct Form {
    const char* fault = nullptr;
    bool negative = false;
    int significantDigits = 0;
    int E = 0;
    std::string plain;  // in the C library's syntax, for the reference reading
};

// d1 ... dn: digits with the first one not zero and, where the notation writes them after a
// separator, no zero at the end.
Form Analyse(std::string_view text, char separator)
{
    Form form;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        form.negative = true;
        ++i;
    }
    const std::string_view body = text.substr(i);
    const std::size_t letter = body.find('E');
    const std::string_view mantissa = body.substr(0, letter);
    const std::size_t point = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    const auto allDigits = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), IsDigit);
    };
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) ||
        (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0'))) {
        form.fault = "the digits are not digits, or a fraction is empty or ends in zero";
        return form;
    }
    form.plain = std::string(form.negative ? "-" : "") + std::string(whole) + "." + std::string(fraction);
    if (letter != std::string_view::npos) {
        // d1[<separator>d2...dn]E[-]|E - 1|, no plus sign, no leading zero.
        std::string_view power = body.substr(letter + 1);
        const bool negativePower = !power.empty() && power[0] == '-';
        if (negativePower)
            power.remove_prefix(1);
        if (whole.size() != 1 || whole[0] == '0' || power.empty() || power[0] == '0' || !allDigits(power) ||
            power.size() > 3) {
            form.fault = "a scientific text that is not d1[,d2...dn]E[-]|E - 1|";
            return form;
        }
        form.E = (negativePower ? -1 : 1) * std::stoi(std::string(power)) + 1;
        form.significantDigits = 1 + static_cast<int>(fraction.size());
        form.plain += "e" + std::string(negativePower ? "-" : "") + std::string(power);
        if (form.E >= -3 && form.E <= 15)
            form.fault = "scientific notation where the fixed one applies";
        return form;
    }
    if (whole == "0") {
        // 0<separator>, -E zeros, the digits.
        const std::size_t zeros = fraction.find_first_not_of('0');
        if (fraction.empty() || zeros == std::string_view::npos) {
            form.fault = "a fixed text below one without digits";
            return form;
        }
        form.E = -static_cast<int>(zeros);
        form.significantDigits = static_cast<int>(fraction.size() - zeros);
    } else {
        // E digits (padded with zeros), then the rest, if any, after the separator.
        if (whole[0] == '0') {
            form.fault = "a leading zero";
            return form;
        }
        form.E = static_cast<int>(whole.size());
        const std::string_view digits = point == std::string_view::npos ? whole.substr(0, whole.find_last_not_of('0') + 1) : whole;
        form.significantDigits = static_cast<int>(digits.size() + fraction.size());
    }
    if (form.E < -3 || form.E > 15)
        form.fault = "fixed notation where the scientific one applies";
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const char separator = (data[0] & 2) != 0 ? '.' : ',';
    std::uint64_t bits = 0;
    for (int i = 8; i >= 1; --i)
        bits = bits << 8 | data[i];
    const double value = std::bit_cast<double>(bits);
    const std::string text = FloatToStrF(value, ffGeneral, 15, static_cast<char32_t>(separator));

    if (std::isnan(value) || std::isinf(value) || value == 0) {
        const char* expected = std::isnan(value) ? "NAN" : value == 0 ? "0" : value > 0 ? "INF" : "-INF";
        if (text != expected)
            Reference::Fail("a special value is not written as such", text);
        return 0;
    }

    const Form form = Analyse(text, separator);
    if (form.fault != nullptr)
        Reference::Fail(form.fault, text);
    if (form.negative != (value < 0))
        Reference::Fail("the sign is wrong", text);
    if (form.significantDigits < 1 || form.significantDigits > 15)
        Reference::Fail("not one to 15 significant digits", text);
    const long double written = Reference::ParseLongDouble(form.plain);
    if (std::fabs(written - value) > Reference::FifteenDigitTolerance(value) + std::fabs(value) * 0x1p-63L)
        Reference::Fail("the text is not the value rounded to 15 digits", text);

    // Read back. The four largest doubles are written as 1.79769313486232E308, beyond the
    // double range, so that reading their text overflows.
    const char32_t readSeparator = static_cast<char32_t>(separator);
    if (std::fabs(value) >= Reference::FirstDoubleWithOverflowingText) {
        try {
            StrToFloat(text, readSeparator);
        } catch (const EOverflow&) {
            return 0;
        }
        Reference::Fail("the text of one of the largest doubles reads back without overflow", text);
    }
    const double back = StrToFloat(text, readSeparator);
    if (FloatToStrF(back, ffGeneral, 15, readSeparator) != text)
        Reference::Fail("read back and written again, the text changes", text);
    return 0;
}
