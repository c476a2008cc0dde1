/*
 * Pins down when the checked operations on Extended raise and when they let a special result
 * through. Operands near the limits are built exactly from powers of two, passed to Checked, and
 * the outcome is compared either as a value or as an exception with its message. The pattern
 * throughout is that finite operands leaving the range upwards raise an overflow and a NaN made
 * from numbers is invalid, while underflow gives zero and infinities or NaNs already present in
 * the operands carry on. Truncation is stricter and refuses those too.
 */
#include "platform/numeric/Checked.h"

#include "tests/support/Expect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

const Extended infinity = std::numeric_limits<Extended>::infinity();
const Extended nan = std::numeric_limits<Extended>::quiet_NaN();

// 2^exponent, for any exponent of the extended range.
Extended PowerOfTwo(int exponent)
{
    // A significand with only the integer bit set is 1.0, so the biased exponent alone decides the
    // value: PowerOfTwo(0) is 1. No rounding takes part, which the limits tested below depend on.
    return Extended::FromBits(Float80::Pack(false, Float80::Bias + exponent, Float80::IntegerBit));
}

TEST(Checked, DivisionByZeroOfEitherSign)
{
    EXPECT_TRUE(Raises<EZeroDivide>([] { Checked::Divide(1, 0.0); }, "Floating point division by zero"));
    EXPECT_TRUE(Raises<EZeroDivide>([] { Checked::Divide(-1, -0.0); }, "Floating point division by zero"));
    // The smallest denormal divisor is no zero, and the quotient fits the extended range.
    EXPECT_TRUE(Checked::Divide(1, std::numeric_limits<double>::denorm_min()) == PowerOfTwo(1074));
}

TEST(Checked, StoreToDoubleOverflowsFromTheRoundingMidpoint)
{
    // Halfway between DBL_MAX and 2^1024 the tie goes to the even 2^1024: an overflow. One
    // extended ulp (2^(1024 - 64)) below, it rounds down to DBL_MAX.
    const Extended midpoint = Checked::DoubleOverflowThreshold;
    const Extended below = midpoint - PowerOfTwo(960);
    // DBL_MAX is 2^1024 - 2^971, so adding half its ulp, 2^970, gives 2^1024 - 2^970. That is 54
    // one bits, which the 64-bit significand holds exactly.
    EXPECT_TRUE(midpoint == Extended(DBL_MAX) + PowerOfTwo(970));
    EXPECT_EQ(Checked::ToDouble(below), DBL_MAX);
    EXPECT_EQ(Checked::ToDouble(-below), -DBL_MAX);
    EXPECT_TRUE(Raises<EOverflow>([&] { Checked::ToDouble(midpoint); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([&] { Checked::ToDouble(-midpoint); }, "Floating point overflow"));
    // 2^13000 is an ordinary extended value; only the store to double overflows.
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::ToDouble(PowerOfTwo(13000)); }, "Floating point overflow"));
}

TEST(Checked, StoreToDoubleLetsUnderflowAndSpecialValuesThrough)
{
    // 2^-1300 lies far below half the smallest denormal, 2^-1075. The store gives zero without
    // raising, and the sign survives.
    EXPECT_TRUE(SameDouble(Checked::ToDouble(PowerOfTwo(-1300)), 0.0));
    EXPECT_TRUE(SameDouble(Checked::ToDouble(-PowerOfTwo(-1300)), -0.0));
    EXPECT_TRUE(SameDouble(Checked::ToDouble(PowerOfTwo(-1074)), std::numeric_limits<double>::denorm_min()));
    // Half the smallest denormal is a tie that goes to the even zero; a little more rounds up.
    EXPECT_TRUE(SameDouble(Checked::ToDouble(PowerOfTwo(-1075)), 0.0));
    // The two powers are 55 places apart, so the sum needs 56 bits. It is exact in extended
    // precision, and the small excess is still there to break the tie when the store rounds.
    EXPECT_TRUE(SameDouble(Checked::ToDouble(PowerOfTwo(-1075) + PowerOfTwo(-1130)),
                           std::numeric_limits<double>::denorm_min()));
    // Infinity is above the overflow threshold as well, yet it must not raise: it was infinite
    // before the store.
    EXPECT_TRUE(SameDouble(Checked::ToDouble(infinity), std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(std::isnan(Checked::ToDouble(nan)));
}

TEST(Checked, TruncationKeepsToTheThirtyTwoBitRange)
{
    struct Row {
        Extended value;
        std::int32_t expected;
    };
    // 2147483647.999 and -2147483648.999 as extended values: 2^31 less or more than a
    // thousandth, formed in extended precision.
    const Extended thousandth = Extended(1) / 1000;
    for (const auto& [value, expected] :
         {Row{Extended(2147483648.0) - thousandth, 2147483647}, Row{Extended(-2147483649.0) + thousandth, -2147483648},
          Row{-0.999, 0}, Row{3.999, 3}, Row{-3.999, -3}}) {
        // The range applies to the truncated result, not to the argument: -2147483648.999 is below
        // the smallest 32-bit integer but truncates to it. Checking the bounds before dropping the
        // fraction would reject both ends.
        EXPECT_EQ(Checked::Trunc(value), expected) << static_cast<double>(value);
    }
    // 2^31 and -2^31 - 1 are the first whole numbers outside the range on either side.
    for (const Extended value : {Extended(2147483648.0), Extended(-2147483649.0), infinity, -infinity, nan, Extended(1e300)}) {
        EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Trunc(value); }, "Invalid floating point operation"))
            << static_cast<double>(value);
    }
}

TEST(Checked, ExponentialOverflowsOnlyBeyondTheExtendedRange)
{
    // ln(LDBL_MAX) = 11356.52...
    EXPECT_TRUE(Checked::Exp(11356).IsFinite());
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Exp(11357); }, "Floating point overflow"));
    EXPECT_TRUE(Checked::Exp(-20000) == 0);
    EXPECT_TRUE(Checked::Exp(-0.0) == 1);
    // Infinite and NaN arguments are no overflow: their results follow from them.
    EXPECT_TRUE(Checked::Exp(infinity) == infinity);
    EXPECT_TRUE(Checked::Exp(-infinity) == 0);
    EXPECT_TRUE(Checked::Exp(nan).IsNaN());
}

TEST(Checked, NaNFromNumbersIsInvalidButNaNOperandsPassQuietly)
{
    // None of these four has a NaN operand, so the NaN arises in the operation itself. That is
    // what separates them from the quiet cases that follow.
    EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Multiply(0, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Subtract(infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Add(-infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Raises<EInvalidOp>([&] { Checked::Divide(infinity, infinity); }, "Invalid floating point operation"));
    EXPECT_TRUE(Checked::Multiply(nan, 2).IsNaN());
    EXPECT_TRUE(Checked::Add(1, nan).IsNaN());
    EXPECT_TRUE(Checked::Multiply(infinity, 2) == infinity);
}

TEST(Checked, ArithmeticOverflowsOnlyFromFiniteOperands)
{
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Multiply(PowerOfTwo(9000), PowerOfTwo(9000)); }, "Floating point overflow"));
    // 2^16383 is the highest power of two in the extended range, so this sum, 2^16384, is the
    // first one past it. The product and the quotient would both be 2^18000.
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Add(PowerOfTwo(16383), PowerOfTwo(16383)); }, "Floating point overflow"));
    EXPECT_TRUE(Raises<EOverflow>([] { Checked::Divide(PowerOfTwo(9000), PowerOfTwo(-9000)); }, "Floating point overflow"));
    // Beyond double, within extended.
    EXPECT_TRUE(Checked::Multiply(PowerOfTwo(1000), PowerOfTwo(1000)) == PowerOfTwo(2000));
}

} // namespace
