// Text to number on any bytes, under the separators "," and "." (bit 1 of the first byte picks
// one, so that a seed starting with the separator itself reads naturally; the rest is the text).
//
// Never crashes; accepts exactly the texts of the grammar whose value is in range, which an
// independent recogniser below decides; reads an accepted text to within the extended-precision
// error of the C library's correctly rounded value; and an accepted value written with 15
// digits reads back within that rounding.

#include "fuzz/Reference.h"
#include "platform/numeric/Conversions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The grammar, state by state: spaces, at most one sign, digits with at most one separator
// among them and at least one of the two, an exponent letter with at most one sign and any
// digits, spaces.
enum class State {
    LeadingSpaces,
    Sign,
    IntegerDigits,
    FractionDigits,  // the separator seen
    ExponentLetter,
    ExponentSign,
    ExponentDigits,
    TrailingSpaces,
    Rejected,
};

bool Accepting(State state)
{
    return state != State::LeadingSpaces && state != State::Sign && state != State::Rejected;
}

struct Scan {
    bool conforms = false;
    bool negative = false;
    std::string integerDigits, fractionDigits;
    bool negativeExponent = false;
    std::string exponentDigits;
};

Scan Recognise(std::string_view text, char separator)
{
    Scan scan;
    State state = State::LeadingSpaces;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool letter = c == 'E' || c == 'e';
        const bool space = c == ' ';
        const bool point = c == separator;
        State next = State::Rejected;
        switch (state) {
        case State::LeadingSpaces:
            next = space ? State::LeadingSpaces : sign ? State::Sign : digit ? State::IntegerDigits
                 : point ? State::FractionDigits : State::Rejected;
            break;
        case State::Sign:
            next = digit ? State::IntegerDigits : point ? State::FractionDigits : State::Rejected;
            break;
        case State::IntegerDigits:
            next = digit ? State::IntegerDigits : point ? State::FractionDigits : letter ? State::ExponentLetter
                 : space ? State::TrailingSpaces : State::Rejected;
            break;
        case State::FractionDigits:
            next = digit ? State::FractionDigits : letter ? State::ExponentLetter
                 : space ? State::TrailingSpaces : State::Rejected;
            break;
        case State::ExponentLetter:
            next = sign ? State::ExponentSign : digit ? State::ExponentDigits
                 : space ? State::TrailingSpaces : State::Rejected;
            break;
        case State::ExponentSign:
        case State::ExponentDigits:
            next = digit ? State::ExponentDigits : space ? State::TrailingSpaces : State::Rejected;
            break;
        case State::TrailingSpaces:
            next = space ? State::TrailingSpaces : State::Rejected;
            break;
        case State::Rejected:
            break;
        }
        if (next == State::Rejected)
            return scan;
        if (next == State::Sign)
            scan.negative = c == '-';
        else if (next == State::IntegerDigits)
            scan.integerDigits += c;
        else if (next == State::FractionDigits && digit)
            scan.fractionDigits += c;
        else if (next == State::ExponentSign)
            scan.negativeExponent = c == '-';
        else if (next == State::ExponentDigits)
            scan.exponentDigits += c;
        state = next;
    }
    scan.conforms = Accepting(state);
    return scan;
}

std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// The exponent's digits must give a value below 5000, however many leading zeros they have.
bool ExponentBelowLimit(std::string_view digits)
{
    const std::string_view significant = WithoutLeadingZeros(digits);
    return significant.size() < 4 || (significant.size() == 4 && significant < "5000");
}

enum Outcome : unsigned { Value = 1, ConvertError = 2, Overflow = 4 };

// The outcomes the grammar and the ranges allow; two where a value lies so close to a limit
// that the extended-precision rounding decides.
struct Expectation {
    unsigned outcomes = 0;
    Scan scan;
    std::string digits;  // integer and fraction digits as one string
    std::int64_t scale = 0;  // the value is digits * 10^scale
};

Expectation Expect(std::string_view text, char separator)
{
    Expectation expected;
    expected.scan = Recognise(text, separator);
    const Scan& scan = expected.scan;
    if (!scan.conforms || !ExponentBelowLimit(scan.exponentDigits)) {
        expected.outcomes = ConvertError;
        return expected;
    }
    expected.digits = scan.integerDigits + scan.fractionDigits;
    const std::string_view significant = WithoutLeadingZeros(expected.digits);
    const std::string_view exponentDigits = WithoutLeadingZeros(scan.exponentDigits);
    const std::int64_t exponent = (scan.negativeExponent ? -1 : 1) *
                                  std::stoll(exponentDigits.empty() ? "0" : std::string(exponentDigits));
    expected.scale = exponent - static_cast<std::int64_t>(scan.fractionDigits.size());
    if (significant.empty()) {
        expected.outcomes = Value;
        return expected;
    }

    // Each digit costs the accumulation at most two roundings of 2^-64, the scaling a few more.
    const long double tolerance = (2.0L * static_cast<long double>(expected.digits.size()) + 64) * 0x1p-64L;
    const auto digitsExponent = static_cast<std::int64_t>(significant.size()) - 1;
    const std::int64_t valueExponent = digitsExponent + expected.scale;
    // The digit string itself, then the scaled value, must fit the extended range; the value
    // rounded to double overflows from the double limit on.
    for (const std::int64_t e : {digitsExponent, valueExponent}) {
        switch (Reference::Compare(significant, e, Reference::ExtendedMax, tolerance)) {
        case Reference::Side::Above:
            expected.outcomes |= ConvertError;
            return expected;
        case Reference::Side::Near:
            expected.outcomes |= ConvertError;
            break;
        case Reference::Side::Below:
            break;
        }
    }
    switch (Reference::Compare(significant, valueExponent, Reference::DoubleOverflow, tolerance)) {
    case Reference::Side::Above:
        expected.outcomes |= Overflow;
        break;
    case Reference::Side::Near:
        expected.outcomes |= Overflow | Value;
        break;
    case Reference::Side::Below:
        expected.outcomes |= Value;
        break;
    }
    return expected;
}

std::string Describe(unsigned outcomes)
{
    std::string names;
    for (const auto& [outcome, name] : {std::pair{Value, "a value"}, {ConvertError, "EConvertError"}, {Overflow, "EOverflow"}}) {
        if ((outcomes & outcome) != 0)
            names += names.empty() ? name : std::string(" or ") + name;
    }
    return names;
}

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
    const Expectation expected = Expect(text, separator);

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
