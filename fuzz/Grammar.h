#pragma once

// The grammar of text to number, written again from its rules for the fuzz targets that check
// the conversion against it: which texts it accepts, and which outcome (a value, the conversion
// error, the overflow of the rounding to double) an accepted text's digits call for. It shares
// no code with the conversion.

#include "fuzz/Reference.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Grammar {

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

inline bool Accepting(State state)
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

inline Scan Recognise(std::string_view text, std::string_view separator)
{
    Scan scan;
    State state = State::LeadingSpaces;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool letter = c == 'E' || c == 'e';
        const bool space = c == ' ';
        // The separator may take several bytes: one code point of UTF-8.
        const bool point = !separator.empty() && text.substr(i).starts_with(separator);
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
        // Only the separator's own transition takes all of its bytes.
        const bool tookSeparator = point && !space && !sign && !digit && !letter && next == State::FractionDigits;
        i += tookSeparator ? separator.size() : 1;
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

inline std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// The exponent's digits must give a value below 5000, however many leading zeros they have.
inline bool ExponentBelowLimit(std::string_view digits)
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

inline Expectation Expect(std::string_view text, std::string_view separator)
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

inline std::string Describe(unsigned outcomes)
{
    std::string names;
    for (const auto& [outcome, name] : {std::pair{Value, "a value"}, {ConvertError, "EConvertError"}, {Overflow, "EOverflow"}}) {
        if ((outcomes & outcome) != 0)
            names += names.empty() ? name : std::string(" or ") + name;
    }
    return names;
}

} // namespace Grammar
