// Text to number on any bytes, under the separators "," and "." (bit 1 of the first byte picks
// one, so that a seed starting with the separator itself reads naturally; the rest is the text).
//
// Never crashes; accepts exactly the texts of the grammar whose value is in range, which the
// independent recogniser of Grammar.h decides; reads an accepted text to within the
// extended-precision error of the C library's correctly rounded value; and an accepted value
// written with 15 digits reads back within that rounding.

#include "fuzz/Grammar.h"
#include "fuzz/Reference.h"
#include "platform/numeric/Conversions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace Grammar;

// Near the C library's correctly rounded value: the two roundings to double put them at most one
// double apart, and the extended-precision error of accumulating and scaling (the tolerance,
// counted in doubles) may add to that.
void CheckValue(double value, const Expectation& expected, std::string_view text)
{
    if (std::signbit(value) != expected.scan.negative)
        Reference::Fail("the sign is wrong", text);
    const std::string digits = expected.digits.empty() ? "0" : expected.digits;
    const std::string reference = (expected.scan.negative ? "-" : "") + digits + "e" + std::to_string(expected.scale);
    const double exact = Reference::ParseDouble(reference);
    if (std::isinf(exact)) {
        // Only beside the double limit, where the extended rounding decides.
        if (std::fabs(value) != std::numeric_limits<double>::max())
            Reference::Fail("a value the reference overflows is not the largest double", text);
        return;
    }
    const long double tolerance = (2.0L * static_cast<long double>(expected.digits.size()) + 64) * 0x1p-64L;
    const auto allowedUlps = 1 + static_cast<std::int64_t>(std::ceil(tolerance * 0x1p53L));
    if (Reference::UlpDistance(value, exact) > allowedUlps)
        Reference::Fail("the value is too far from the correctly rounded one", text);
}

// Written with 15 significant digits and read back: within half a unit of the fifteenth digit,
// plus half a double for the reading. Not so for the four largest doubles, whose 15-digit text
// is beyond the double range: reading it back overflows.
void CheckRoundTrip(double value, char32_t separator, std::string_view text)
{
    const std::string written = FloatToStrF(value, ffGeneral, 15, separator);
    if (std::fabs(value) >= Reference::FirstDoubleWithOverflowingText) {
        try {
            StrToFloat(written, separator);
        } catch (const EOverflow&) {
            return;
        }
        Reference::Fail("the text of one of the largest doubles reads back without overflow", text);
    }
    const double back = StrToFloat(written, separator);
    if (value == 0) {
        if (back != 0)
            Reference::Fail("zero does not read back as zero", text);
        return;
    }
    const long double larger = std::fmax(std::fabs(value), std::fabs(back));
    const long double halfDouble = (std::nextafter(static_cast<double>(larger), HUGE_VAL) - larger) / 2;
    const long double distance = std::fabs(static_cast<long double>(back) - value);
    if (distance > Reference::FifteenDigitTolerance(value) + halfDouble + larger * 0x1p-62L)
        Reference::Fail("the 15-digit text reads back too far from the value", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 2) != 0 ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Expectation expected = Expect(text, std::string_view(&separator, 1));

    unsigned outcome = 0;
    double value = 0;
    try {
        value = StrToFloat(text, static_cast<char32_t>(separator));
        outcome = Value;
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid floating point value")
            Reference::Fail("the conversion error's message is not the text quoted", text);
        outcome = ConvertError;
    } catch (const EOverflow&) {
        outcome = Overflow;
    }
    if ((expected.outcomes & outcome) == 0)
        Reference::Fail("the grammar expects " + Describe(expected.outcomes) + ", the conversion gave " + Describe(outcome), text);
    if (outcome == Value) {
        CheckValue(value, expected, text);
        CheckRoundTrip(value, static_cast<char32_t>(separator), text);
    }
    return 0;
}
