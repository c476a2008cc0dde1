#include "platform/numeric/Checked.h"

#include "tests/support/Expect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

constexpr Extended infinity = std::numeric_limits<Extended>::infinity();
constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended extendedUlpBelow2To1024 = 0x1p960L;  // 2^(1024 - 64)

TEST(Checked, DivisionByZeroOfEitherSign)
{
    EXPECT_TRUE(Raises<EZeroDivide>([] { Checked::Divide(1, 0.0L); }, "Floating point division by zero"));
    EXPECT_TRUE(Raises<EZeroDivide>([] { Checked::Divide(-1, -0.0L); }, "Floating point division by zero"));
    // The smallest denormal divisor is no zero, and the quotient fits the extended range.
    EXPECT_EQ(Checked::Divide(1, std::numeric_limits<double>::denorm_min()), 0x1p1074L);
}

TEST(Checked, StoreToDoubleOverflowsFromTheRoundingMidpoint)
{
    // Halfway between DBL_MAX and 2^1024 the tie goes to the even 2^1024: an overflow. One
    // extended ulp below, it rounds down to DBL_MAX.
    const Extended midpoint = Checked::DoubleOverflowThreshold;
    EXPECT_EQ(midpoint, static_cast<Extended>(DBL_MAX) + 0x1p970L);
    EXPECT_EQ(Checked::ToDouble(midpoint - extendedUlpBelow2To1024), DBL_MAX);
    EXPECT_EQ(Checked::ToDouble(-(midpoint - extendedUlpBelow2To1024)), -DBL_MAX);
    EXPECT_TRUE(Raises<EOverflow>([&] { Checked::ToDouble(midpoint); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([&] { Checked::ToDouble(-midpoint); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::ToDouble(1e4000L); }, "Floating point overflow"));
}

TEST(Checked, StoreToDoubleLetsUnderflowAndSpecialValuesThrough)
{
    EXPECT_TRUE(SameDouble(Checked::ToDouble(1e-400L), 0.0));
    EXPECT_TRUE(SameDouble(Checked::ToDouble(-1e-400L), -0.0));
    EXPECT_TRUE(SameDouble(Checked::ToDouble(0x1p-1074L), std::numeric_limits<double>::denorm_min()));
    EXPECT_TRUE(SameDouble(Checked::ToDouble(infinity), std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(std::isnan(Checked::ToDouble(nan)));
}

TEST(Checked, TruncationKeepsToTheThirtyTwoBitRange)
{
    struct Row {
        Extended value;
        std::int32_t expected;
    };
    for (const auto& [value, expected] : {Row{2147483647.999L, 2147483647}, Row{-2147483648.999L, -2147483648},
                                          Row{-0.999L, 0}, Row{3.999L, 3}, Row{-3.999L, -3}}) {
        EXPECT_EQ(Checked::Trunc(value), expected) << static_cast<double>(value);
    }
    for (const Extended value : {2147483648.0L, -2147483649.0L, infinity, -infinity, nan, 1e300L}) {
        EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Trunc(value); }, "Invalid floating point operation"))
            << static_cast<double>(value);
    }
}

TEST(Checked, ExponentialOverflowsOnlyBeyondTheExtendedRange)
{
    // ln(LDBL_MAX) = 11356.52...
    EXPECT_TRUE(std::isfinite(Checked::Exp(11356)));
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Exp(11357); }, "Floating point overflow"));
    EXPECT_EQ(Checked::Exp(-20000), 0);
    EXPECT_EQ(Checked::Exp(-0.0L), 1);
}

TEST(Checked, NaNFromNumbersIsInvalidButNaNOperandsPassQuietly)
{
    EXPECT_TRUE(Raises<EInvalidOp>([] { Checked::Multiply(0, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([] { Checked::Subtract(infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([] { Checked::Add(-infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([] { Checked::Divide(infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(std::isnan(Checked::Multiply(nan, 2)));
    EXPECT_TRUE(std::isnan(Checked::Add(1, nan)));
    EXPECT_EQ(Checked::Multiply(infinity, 2), infinity);
}

TEST(Checked, ArithmeticOverflowsOnlyFromFiniteOperands)
{
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Multiply(1e3000L, 1e3000L); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Add(0x1p16383L, 0x1p16383L); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Divide(1e3000L, 1e-3000L); }, "Floating point overflow"));
    EXPECT_EQ(Checked::Multiply(0x1p1000L, 0x1p1000L), 0x1p2000L);  // beyond double, within extended
}

} // namespace
