#pragma once

// The driver's line protocol: escapes in text arguments and answers, doubles in C's
// hexadecimal form. Locale-independent, so it reads and writes the same under any LC_NUMERIC.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Driver {

// A fault in the script itself, answered "error Usage <what>".
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "\\" a backslash, "\s" a space, "\t" "\n" "\r" those characters, "\xHH" one byte.
std::string Unescape(std::string_view text);

// Backslash and control characters always escaped, a space at either end as "\s", bytes that
// are not well-formed UTF-8 as "\xHH"; everything else as it is.
std::string Escape(std::string_view text);

// "0x1.4p+1", "-0x0p+0", "inf", "-inf", "nan".
std::string FormatDouble(double value);

// The hexadecimal form, plain decimal, "inf" or "nan", with an optional sign; the whole word,
// correctly rounded. A number beyond the doubles (rounding to infinity or to zero) is a
// UsageError. None of the program's own conversions takes part, since the driver's numbers are
// what they are tested with, and the time is linear in the word, however long.
double ParseDouble(std::string_view word);

// A command that takes nothing, given nothing.
void ExpectNoArguments(std::string_view command, std::string_view arguments);

// A path, escaped as any text; an empty one is a UsageError.
std::string PathArgument(std::string_view command, std::string_view arguments);

// Exactly `count` words separated by single spaces.
std::vector<std::string_view> SplitWords(std::string_view text, std::size_t count);

} // namespace Driver
