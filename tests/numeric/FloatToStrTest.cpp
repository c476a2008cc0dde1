#include "platform/numeric/Conversions.h"

#include "platform/numeric/Utf8.h"
#include "tests/support/Expect.h"
#include "tests/support/ScopedSeparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <string>

namespace {

struct Row {
    const char* name;
    double value;
    const char* text;  // "#" stands for the separator
};

constexpr double infinity = std::numeric_limits<double>::infinity();

const Row rows[] = {
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "0"},
    {"infinity", infinity, "INF"},
    {"negative infinity", -infinity, "-INF"},
    {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"a fraction", 2.5, "2#5"},
    {"25/3", 25.0 / 3, "8#33333333333333"},
    {"100/3", 100.0 / 3, "33#3333333333333"},
    {"50/3 rounds up", 50.0 / 3, "16#6666666666667"},
    {"below one", 0.625, "0#625"},
    {"a whole number", 5.0, "5"},
    {"trailing zeros of a whole number", 100.0, "100"},
    {"negative", -2.5, "-2#5"},
    // The fixed notation ends below 0.0001 and at 10^15 (0.1 * 10^16).
    {"smallest fixed", 0.0001, "0#0001"},
    {"largest scientific below it", 9.9999999999999e-5, "9#9999999999999E-5"},
    {"rounds up into fixed", 0x1.a36e2eb1c432cp-14 /* 9.99999999999999912e-5 */, "0#0001"},
    {"first scientific", 0.00001, "1E-5"},
    {"negative scientific", -0.00001, "-1E-5"},
    {"10^14", 1e14, "100000000000000"},
    {"fifteen digits before the separator", 123456789012345.6, "123456789012346"},
    {"10^15", 1e15, "1E15"},
    {"negative 10^15", -1e15, "-1E15"},
    {"largest fixed", 999999999999999.375, "999999999999999"},
    {"carries into scientific", 999999999999999.5, "1E15"},
    {"scientific with digits", 123456789012345678.0, "1#23456789012346E17"},
    {"large exponent", 1e100, "1E100"},
    {"small exponent", 1.5e-10, "1#5E-10"},
    {"smallest denormal", std::numeric_limits<double>::denorm_min(), "4#94065645841247E-324"},
    {"largest double", DBL_MAX, "1#79769313486232E308"},
    // Half up at the sixteenth digit: 1000000000000005 is a tie that goes up, not to even.
    {"tie at the sixteenth digit goes up", 1000000000000005.0, "1#00000000000001E15"},
    {"below the tie", 1000000000000004.0, "1E15"},
    // The 18-digit rounding comes first: ...7271 4996... becomes ...7271 500, then rounds up,
    // where rounding the exact value to 15 digits would give ...7271.
    {"first rounding makes a half", 0x1.9dc95b455744dp+35 /* 55537490474.72714996 */, "55537490474#7272"},
    {"first rounding stays below", 0x1.9dc95b455744cp+35 /* 55537490474.72714233 */, "55537490474#7271"},
    {"first rounding makes a half, near 2", 0x1.033233f2dfc98p+1 /* 2.024969571677114998 */, "2#02496957167712"},
};

// At 18 digits the first rounding is all there is: its digits as they are. Next to a power of
// ten the estimate of the decimal exponent is one too small on one side, and the digits come
// to eighteen nines or carry into the power itself.
const Row eighteenDigitRows[] = {
    {"a tenth", 0.1, "0#100000000000000006"},
    {"a third", 1.0 / 3, "0#333333333333333315"},
    {"1e-14, eighteen nines just below its power", 1e-14, "9#99999999999999999E-15"},
    {"one ulp above 1e-14", 0x1.6849b86a12b9cp-47, "1#00000000000000016E-14"},
    {"one ulp below 1e-14", 0x1.6849b86a12b9ap-47, "9#99999999999999841E-15"},
    {"1e23, below its power", 1e23, "9#99999999999999916E22"},
    // 9.99999999999999999733e152: the eighteenth digit rounds up into 10^153.
    {"1e153, carried into its power", 1e153, "1E153"},
};

// The scientific writer by itself, at powers FloatToStrF never writes in that notation: its
// fixed notation takes every power from -4 to precision - 1, so 10^0 and 10^-1 reach the writer
// only here. The power 0 is "E0", never "E-0".
struct ScientificRow {
    const char* name;
    const char* digits;
    int exponent;  // of 0.d1...dn * 10^exponent
    const char* text;
};

const ScientificRow scientificRows[] = {
    {"power 0, one digit", "1", 1, "1E0"},
    {"power 0, more digits", "25", 1, "2#5E0"},
    {"power -1", "1", 0, "1E-1"},
    {"power -1, more digits", "75", 0, "7#5E-1"},
    {"power 1", "9", 2, "9E1"},
    {"power -2", "123", -1, "1#23E-2"},
};

DecimalDigits Digits(std::string_view significant, int exponent)
{
    DecimalDigits number;
    std::copy(significant.begin(), significant.end(), number.digits.begin());
    number.count = static_cast<int>(significant.size());
    number.exponent = exponent;
    return number;
}

std::string Substitute(std::string_view pattern, char32_t separator)
{
    std::string text;
    for (const char c : pattern) {
        if (c == '#')
            Utf8::Append(text, separator);
        else
            text += c;
    }
    return text;
}

class FloatToStrGeneral : public testing::TestWithParam<char32_t> {};

TEST_P(FloatToStrGeneral, FifteenDigits)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FloatToStrF(row.value, ffGeneral, 15, GetParam()), Substitute(row.text, GetParam()));
    }
}

TEST_P(FloatToStrGeneral, EighteenDigits)
{
    for (const Row& row : eighteenDigitRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FloatToStrF(row.value, ffGeneral, MaxFormatPrecision, GetParam()), Substitute(row.text, GetParam()));
    }
}

TEST_P(FloatToStrGeneral, ScientificWriterAtTheSmallestPowers)
{
    for (const ScientificRow& row : scientificRows) {
        SCOPED_TRACE(row.name);
        std::string text = "-";  // appended to, as FloatToStrF appends to the sign
        AppendScientific(text, Digits(row.digits, row.exponent), GetParam());
        EXPECT_EQ(text, "-" + Substitute(row.text, GetParam()));
    }
}

std::string SeparatorName(const testing::TestParamInfo<char32_t>& separator)
{
    return separator.param == U',' ? "comma" : separator.param == U'.' ? "point" : "symbol";
}

INSTANTIATE_TEST_SUITE_P(Separators, FloatToStrGeneral, testing::Values(U',', U'.', U'\u2396'),
                         SeparatorName);

TEST(FloatToStr, PrecisionMovesTheRoundingAndTheNotationSwitch)
{
    EXPECT_EQ(FloatToStrF(2.5, ffGeneral, 1, U'.'), "3");
    EXPECT_EQ(FloatToStrF(12.0, ffGeneral, 1, U'.'), "1E1");
}

TEST(FloatToStr, RoundTripsThroughTheParserAtFifteenDigits)
{
    // Reading back what was written gives a value that writes the same text again. Not so for
    // the largest double: its text rounds up beyond the double range (see the parser's rows).
    for (const double value : {100.0 / 3, 25.0 / 3, 0.0001, 1e-5, 123456789012345678.0, 2.5e-300,
                               std::numeric_limits<double>::denorm_min(), -7.25}) {
        const std::string text = FloatToStrF(value, ffGeneral, 15, U',');
        EXPECT_EQ(FloatToStrF(StrToFloat(text, U','), ffGeneral, 15, U','), text) << text;
    }
}

TEST(FloatToStr, TheHolderSuppliesTheSeparator)
{
    const ScopedSeparator question(U'?');
    EXPECT_EQ(FloatToStrF(2.5, ffGeneral, 15), "2?5");
}

} // namespace
