#pragma once

// Text to number and number to text, with a decimal separator of one Unicode code point.
// Texts are UTF-8. Neither direction looks at the C or C++ locale: the separator is passed in,
// or taken from the one holder below, which only the toolkit layer and tests set.

#include "Checked.h"

#include <array>
#include <string>
#include <string_view>

// --- The decimal separator ------------------------------------------------------------------

// The separator that the conversions without one use; "." until set.
char32_t DecimalSeparator() noexcept;
void SetDecimalSeparator(char32_t separator) noexcept;

// The separator for a locale's decimal symbol: the symbol when it is exactly one code point of
// valid UTF-8, otherwise ".". An empty symbol is one that could not be read.
char32_t SeparatorFromLocaleSymbol(std::string_view symbol) noexcept;

// --- Text to number -------------------------------------------------------------------------
//
// Accepted, in this order and nothing else:
//   spaces (U+0020 only; no tab, line break or no-break space),
//   at most one sign "+" or "-", directly before what follows,
//   digits 0-9, then optionally the separator and more digits: at least one digit or the
//   separator,
//   optionally "E" or "e", at most one sign and zero or more digits, whose value must be
//   below ExponentLimit (no digits is exponent 0),
//   spaces.
// All digits are accumulated as one digit string in extended precision (value * 10 + digit,
// each step rounded), then scaled by 10^(exponent - fraction digits): the exact product,
// rounded once, with no floating-point function of the C library, so the same bits on every
// processor. A result beyond the extended range is not a valid value; one below it becomes zero
// or denormal. A minus sign negates, so "-0" is negative zero.
//
// With the separator ",":
//   "2,5" -> 2.5      " 12,5 " -> 12.5     "," -> 0        ",5" -> 0.5      "5," -> 5
//   "-0" -> -0.0      "5e" -> 5            "1E-400" -> 0 (after StrToFloat's rounding)
//   "2.5", "", "-", "\t5", "1,2,3", "12,5x", "1E5000", "1E4933" -> EConvertError
//   "1E400" -> valid extended, but StrToFloat raises EOverflow rounding it to double

inline constexpr int ExponentLimit = 5000;

// Raises EConvertError "'<text>' is not a valid floating point value", the text as given.
Extended StrToExtended(std::string_view text, char32_t separator);

// StrToExtended rounded to double: EOverflow beyond the double range, zero or denormal below.
double StrToFloat(std::string_view text, char32_t separator);
double StrToFloat(std::string_view text);

// --- Number to text -------------------------------------------------------------------------
//
// The general format with `precision` significant digits. Zero of either sign is "0",
// infinities "INF" and "-INF", NaN "NAN". Otherwise the exact value (found with integers, not
// the standard library's floating to_chars, which not every library has) is rounded to 18
// significant digits (ties to even), that digit string is rounded half up at digit
// precision + 1, and trailing zeros are dropped: 0.d1...dn * 10^E. Fixed notation when
// -3 <= E <= precision, otherwise d1[,d2...dn]E[-]|E - 1|.
//
// With precision 15 and the separator ",":
//   2.5 -> "2,5"    100/3 -> "33,3333333333333"    50/3 -> "16,6666666666667"
//   0.0001 -> "0,0001"    0.00001 -> "1E-5"    1e14 -> "100000000000000"    1e15 -> "1E15"
//   123456789012345678 -> "1,23456789012346E17"    -2.5 -> "-2,5"

enum TFloatFormat { ffGeneral };

inline constexpr int MaxFormatPrecision = 18;  // the digits of the first rounding

// The window writes its numbers (the axis values) with 15 significant digits, the most that
// every double keeps through text and back: any 15-digit decimal reads back as a double that
// writes the same 15 digits.
inline constexpr int WindowNumberDigits = 15;

// Precondition: 1 <= precision <= MaxFormatPrecision.
std::string FloatToStrF(double value, TFloatFormat format, int precision, char32_t separator);
std::string FloatToStrF(double value, TFloatFormat format, int precision);

// The three steps of FloatToStrF, for a finite non-zero value: its magnitude rounded to
// `precision` digits (first to MaxFormatPrecision, ties to even, then half up), as
// 0.d1...dn * 10^exponent with d1 not zero and no trailing zero; and each notation of it.
struct DecimalDigits {
    std::array<char, MaxFormatPrecision> digits{};
    int count = 0;
    int exponent = 0;

    std::string_view Significant() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};
DecimalDigits RoundToDigits(double value, int precision);
// "0,00dd", "ddd", "dd,dd": the digits with the separator, padded with zeros.
void AppendFixed(std::string& text, const DecimalDigits& number, char32_t separator);
// "d,dddE-dd", "dE15": no plus sign, no leading zeros in the power.
void AppendScientific(std::string& text, const DecimalDigits& number, char32_t separator);
