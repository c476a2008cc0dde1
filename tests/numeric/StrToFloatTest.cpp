#include "platform/numeric/Conversions.h"

#include "platform/numeric/Utf8.h"
#include "tests/support/Expect.h"
#include "tests/support/ScopedSeparator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

// The failures differ by where they arise. ConvertError covers bad syntax and numbers beyond the
// extended range, and its message quotes the text; Overflow means that the number was read but
// does not fit a double.
enum class Outcome { Value, ConvertError, Overflow };

struct Row {
    const char* name;
    // "#" stands for the separator under test, "~" for another locale's separator. A "|" ends
    // the view that is read: what follows it lies beyond the view's end, in the same buffer.
    const char* text;
    Outcome outcome;
    // Rows that expect an exception leave this at zero, and it is not read for them.
    double value = 0;
};

// This is 2^-1074, about 4.94e-324. Half of it is about 2.4703e-324, which is why 2.47e-324 reads
// as zero and 2.48e-324 as this value.
constexpr double denormMin = std::numeric_limits<double>::denorm_min();

const Row rows[] = {
    {"separator inside", "2#5", Outcome::Value, 2.5},
    {"spaces around", "  12#5   ", Outcome::Value, 12.5},
    {"separator alone is zero", "#", Outcome::Value, 0.0},
    {"separator first", "#5", Outcome::Value, 0.5},
    {"separator last", "5#", Outcome::Value, 5.0},
    {"digits only", "00012", Outcome::Value, 12.0},
    {"plus sign", "+5", Outcome::Value, 5.0},
    {"minus sign", "-2#5", Outcome::Value, -2.5},
    {"minus zero is negative", "-0", Outcome::Value, -0.0},
    {"minus separator is negative zero", "-#", Outcome::Value, -0.0},
    {"plus zero", "+0#0", Outcome::Value, 0.0},
    {"exponent", "25e-1", Outcome::Value, 2.5},
    {"capital exponent with sign", "1E+3", Outcome::Value, 1000.0},
    {"exponent with leading zeros", "1e0003", Outcome::Value, 1000.0},
    {"exponent without digits is zero", "5e", Outcome::Value, 5.0},
    {"exponent sign without digits", "5E-", Outcome::Value, 5.0},
    {"exponent after bare separator", "#e5", Outcome::Value, 0.0},
    {"spaces after the exponent", "1#5e1 ", Outcome::Value, 15.0},
    {"a tenth", "0#1", Outcome::Value, 0.1},
    // 20011027297 * 10^-36: 10^36 is no extended value (5^36 needs 84 bits), so dividing by a
    // rounded power would round twice; the exact quotient rounded once is this, one ulp below
    // what the C library's powl gave.
    {"scaled exactly beyond the exact powers", "+200#11027297e-28", Outcome::Value, 0x1.8c5bf68ae5aadp-86},
    {"the largest double", "1#7976931348623157e308", Outcome::Value, DBL_MAX},
    // The rounding midpoint to 2^1024 is 1.79769313486231580793e308.
    {"just below the double overflow midpoint", "1#7976931348623158e308", Outcome::Value, DBL_MAX},
    {"just above the double overflow midpoint", "1#79769313486231581e308", Outcome::Overflow},
    {"the largest double written to 15 digits", "1#79769313486232E308", Outcome::Overflow},
    {"beyond double, within extended", "1e400", Outcome::Overflow},
    {"negative beyond double", "-1e400", Outcome::Overflow},
    {"the largest extended power of ten", "1e4932", Outcome::Overflow},
    {"beyond the extended range", "1e4933", Outcome::ConvertError},
    {"too small for a double is zero", "1e-400", Outcome::Value, 0.0},
    {"too small keeps the sign", "-1e-400", Outcome::Value, -0.0},
    {"too small even for extended is zero", "1e-4999", Outcome::Value, 0.0},
    // Halfway between the largest denormal and the smallest normal double, 2^-1022, lies
    // 2.22507385850720113605e-308; above it the store carries into the normal range.
    {"just above the midpoint below the smallest normal", "2#2250738585072012e-308", Outcome::Value, DBL_MIN},
    {"just below the midpoint below the smallest normal", "2#2250738585072011e-308", Outcome::Value,
     0x0.fffffffffffffp-1022},
    {"below half the smallest denormal", "2#47e-324", Outcome::Value, 0.0},
    {"above half the smallest denormal", "2#48e-324", Outcome::Value, denormMin},
    {"exponent just under the limit", "0e4999", Outcome::Value, 0.0},
    {"exponent at the limit", "0e5000", Outcome::ConvertError},
    {"negative exponent at the limit", "1e-5000", Outcome::ConvertError},
    {"exponent far beyond the limit", "1e99999999999999999999999", Outcome::ConvertError},
    {"empty", "", Outcome::ConvertError},
    {"spaces only", "   ", Outcome::ConvertError},
    {"sign alone", "-", Outcome::ConvertError},
    {"two signs", "+-5", Outcome::ConvertError},
    {"space after the sign", "- 5", Outcome::ConvertError},
    {"tab before", "\t5", Outcome::ConvertError},
    {"tab after", "5\t", Outcome::ConvertError},
    {"line break after", "5\n", Outcome::ConvertError},
    {"no-break space before", "\u00A05", Outcome::ConvertError},
    {"another locale's separator", "1~25", Outcome::ConvertError},
    {"two separators", "1#2#3", Outcome::ConvertError},
    {"trailing junk", "12#5x", Outcome::ConvertError},
    {"thousands grouping", "1 000", Outcome::ConvertError},
    {"exponent alone", "e5", Outcome::ConvertError},
    {"two exponent signs", "5e+-3", Outcome::ConvertError},
    {"space inside the exponent", "5e 3", Outcome::ConvertError},
    {"space before the exponent", "5 e3", Outcome::ConvertError},
    {"separator in the exponent", "5e1#5", Outcome::ConvertError},
    {"hexadecimal", "0x10", Outcome::ConvertError},
    {"infinity", "inf", Outcome::ConvertError},
    {"not a number", "nan", Outcome::ConvertError},
    {"Arabic-Indic digit", "\u0663", Outcome::ConvertError},
    {"full-width digit", "\uFF15", Outcome::ConvertError},
    {"NUL after the digits", "5\\0", Outcome::ConvertError},
    // A view cut out of a longer text is read to its end and not a byte beyond.
    {"view ends inside the whole digits", "12|5", Outcome::Value, 12.0},
    {"view ends before the separator", "1|#5", Outcome::Value, 1.0},
    {"view ends inside the fraction digits", "1#2|5", Outcome::Value, 1.2},
    {"view ends before a space and more digits", "1#25| 7", Outcome::Value, 1.25},
    {"view ends after the trailing spaces", "1#25 | 7", Outcome::Value, 1.25},
    {"view ends inside the exponent digits", "1e2|5", Outcome::Value, 100.0},
    {"view ends after the sign", "-|5", Outcome::ConvertError},
    {"view ends after the exponent letter", "5e|-1", Outcome::Value, 5.0},
};

// The two characters must differ: "1~25" is expected to fail, and with equal ones it would become
// a valid number.
struct SeparatorCase {
    const char* name;
    char32_t separator;
    char32_t other;
};

// "," and "." as locales have them, and one that no locale uses, three bytes long in UTF-8, to
// show that the separator given is the one used.
const SeparatorCase separators[] = {
    {"comma", U',', U'.'},
    {"point", U'.', U','},
    {"decimal separator key symbol", U'\u2396', U','},
};

// The text of a row's pattern, and the length of the view of it that is read: all of it unless
// the pattern has a "|".
struct Substituted {
    std::string buffer;
    std::size_t viewLength;

    std::string_view View() const { return std::string_view(buffer).substr(0, viewLength); }
};

Substituted Substitute(std::string_view pattern, const SeparatorCase& separator)
{
    std::string text;
    std::size_t viewLength = std::string_view::npos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '|')
            viewLength = text.size();
        else if (pattern[i] == '#')
            Utf8::Append(text, separator.separator);
        else if (pattern[i] == '~')
            Utf8::Append(text, separator.other);
        else if (pattern.substr(i).starts_with("\\0"))
            text += '\0', ++i;
        else
            text += pattern[i];
    }
    return {text, viewLength == std::string_view::npos ? text.size() : viewLength};
}

std::string NotAFloat(std::string_view text)
{
    // Appended in steps: "'" + std::string(...) trips a false -Wrestrict of GCC 12 at -O3.
    std::string message = "'";
    // Appending a string_view goes by its length, so a NUL inside the text stays in the expected
    // message instead of ending it.
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

// The value read, bit for bit; a failure raised instead is reported for its row, and the rows
// after it still run.
template <typename Parse>
testing::AssertionResult Reads(Parse parse, double expected)
{
    try {
        return SameDouble(parse(), expected);
    } catch (const Exception& error) {
        return testing::AssertionFailure() << "raised " << error.ClassName() << " '" << error.Message() << "'";
    }
}

// Needs no state of its own; it exists to carry the separator case as the test parameter.
class StrToFloatGrammar : public testing::TestWithParam<SeparatorCase> {};

TEST_P(StrToFloatGrammar, AcceptsExactlyTheNumberSyntax)
{
    for (const Row& row : rows) {
        const Substituted substituted = Substitute(row.text, GetParam());
        const std::string_view text = substituted.View();
        SCOPED_TRACE(testing::Message() << row.name << ": \"" << text << "\" of \"" << substituted.buffer << "\"");
        const auto parse = [&] { return StrToFloat(text, GetParam().separator); };
        switch (row.outcome) {
        case Outcome::Value:
            EXPECT_TRUE(Reads(parse, row.value));
            break;
        case Outcome::ConvertError:
            EXPECT_TRUE(Raises<EConvertError>(parse, NotAFloat(text)));
            break;
        case Outcome::Overflow:
            EXPECT_TRUE(Raises<EOverflow>(parse, "Floating point overflow"));
            break;
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in parameter names and wants them
// unique, so "decimal separator key symbol" becomes "decimal_separator_key_symbol".
std::string SeparatorName(const testing::TestParamInfo<SeparatorCase>& separator)
{
    std::string name = separator.param.name;
    for (char& c : name) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can have.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Separators, StrToFloatGrammar, testing::ValuesIn(separators), SeparatorName);

TEST(StrToFloat, MessageCarriesTheTextUntrimmed)
{
    // Blanks around a number are allowed and skipped, but the message must quote them as they were
    // entered.
    EXPECT_TRUE(Raises<EConvertError>([] { StrToFloat(" 1,2,3 ", U','); },
                                      "' 1,2,3 ' is not a valid floating point value"));
    // Markup characters also come back as they are, neither escaped nor removed.
    EXPECT_TRUE(Raises<EConvertError>([] { StrToFloat("<b>x</b>", U','); },
                                      "'<b>x</b>' is not a valid floating point value"));
}

TEST(StrToFloat, DigitStringsAtTheEdgeOfTheExtendedRange)
{
    // The digits themselves are accumulated in extended precision: 10^4932 still fits it,
    // 10^4933 does not, and the scale cannot bring an overflowed accumulation back.
    const std::string fits = "1" + std::string(4932, '0');
    const std::string beyond = "1" + std::string(4933, '0');
    // 10^4932 is accumulated without trouble, and it is the store to double that raises.
    EXPECT_TRUE(Raises<EOverflow>([&] { StrToFloat(fits, U'.'); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToFloat(beyond, U'.'); }, NotAFloat(beyond)));
    // With the scale applied this would be 10^933, which fits the extended range and would raise
    // EOverflow at the store. Getting EConvertError instead shows that the accumulation failed
    // before the scale came into play.
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToFloat(beyond + "e-4000", U'.'); },
                                      NotAFloat(beyond + "e-4000")));
    // Leading zeros add nothing to the accumulation, however many there are.
    EXPECT_TRUE(SameDouble(StrToFloat(std::string(100000, '0') + "15", U'.'), 15.0));
}

TEST(StrToFloat, ScaleBeyondTheExtendedPowersOfTen)
{
    // 4931 fraction digits accumulate to 10^4930; the scale 10^-4940 is itself beyond the
    // extended range, so it is applied in steps, and the value 10^-10 comes out.
    const std::string text = "0.1" + std::string(4930, '0') + "e-9";
    // The scale is the written -9 less the 4931 fraction digits, hence -4940. Each step may round,
    // so the result is allowed about 77 double ulps around 1e-10 and is not compared bit for bit.
    EXPECT_NEAR(StrToFloat(text, U'.'), 1e-10, 1e-24);
    // The 20001 fraction digits make a scale far past 5000, yet nothing is raised: the limit binds
    // the written exponent, not the combined scale, and the value simply underflows to zero.
    EXPECT_TRUE(SameDouble(StrToFloat("0." + std::string(20000, '0') + "1", U'.'), 0.0));
}

TEST(StrToFloat, TheHolderSuppliesTheSeparator)
{
    // Has to stay in scope across both calls below, which pass no separator of their own.
    const ScopedSeparator question(U'?');
    EXPECT_EQ(StrToFloat("2?5"), 2.5);
    // The point gets no special treatment: while the holder has another separator, it is as
    // foreign as any other character.
    EXPECT_THROW(StrToFloat("2.5"), EConvertError);
}

} // namespace
