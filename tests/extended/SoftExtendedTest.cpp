// The software extended type against the x87 unit, where there is one, and against MPFR: every
// operation on generated operands, bit for bit, with the count of cases printed.

#include "platform/numeric/Extended.h"
#include "tests/extended/Mpfr.h"
#include "tests/extended/Operands.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Float80::Bits;

std::string Show(Bits x)
{
    // The longest text is 4 + 1 + 16 characters and the terminator, well inside the 64 bytes. Zero
    // padding keeps the fields at fixed widths, so two values in a message can be compared digit
    // by digit.
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent, static_cast<unsigned long long>(x.significand));
    return text;
}

// Counts the cases and reports the first few mismatches of each operation.
class Tally {
public:
    // Only the pointer is kept, so the name must outlive the tally; the tests pass string
    // literals.
    explicit Tally(const char* operation) : m_operation(operation) {}
    // The totals are printed when the tally goes out of scope at the end of its test, whether or
    // not there were mismatches.
    ~Tally() { std::printf("  %-28s %10llu cases, %llu mismatches\n", m_operation, m_cases, m_mismatches); }

    void Check(bool same, const std::string& what)
    {
        ++m_cases;
        if (same)
            return;
        // Each mismatch is counted but only the first five are reported, so a broken operation
        // does not flood the log with millions of lines. ADD_FAILURE is not fatal, and the loop
        // runs on to a full count.
        if (++m_mismatches <= 5)
            ADD_FAILURE() << m_operation << ": " << what;
    }

private:
    const char* m_operation;
    unsigned long long m_cases = 0, m_mismatches = 0;
};

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// The x87 format in memory is the 64-bit significand followed by the 16 bits of sign and exponent,
// ten bytes in all. Copying the fields one by one keeps this independent of how Bits itself is
// laid out.
long double Hardware(Bits x)
{
    long double value = 0;
    std::memcpy(&value, &x.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &x.signExponent, 2);
    return value;
}

// Takes back just the ten bytes that carry the value. A long double occupies 12 or 16 bytes, and
// the padding is indeterminate, so comparing whole objects could report false mismatches.
Bits FromHardware(long double value)
{
    Bits x{};
    std::memcpy(&x.significand, &value, 8);
    std::memcpy(&x.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return x;
}

TEST(SoftExtended, MatchesTheX87UnitBitForBit)
{
    constexpr int Pairs = 4'000'000;
    Operands operands(20261224);
    Tally add("add"), subtract("subtract"), multiply("multiply"), divide("divide"), compare("compare"),
        toDouble("to double"), truncate("truncate"), fromDouble("from double");
    for (int i = 0; i < Pairs; ++i) {
        const Bits a = operands.Value();
        const Bits b = operands.Value(Float80::Exponent(a));
        const long double x = Hardware(a), y = Hardware(b);
        const std::string operandsText = Show(a) + " " + Show(b);
        add.Check(Float80::Add(a, b) == FromHardware(x + y), operandsText + " -> " + Show(Float80::Add(a, b)));
        subtract.Check(Float80::Subtract(a, b) == FromHardware(x - y), operandsText);
        multiply.Check(Float80::Multiply(a, b) == FromHardware(x * y), operandsText);
        divide.Check(Float80::Divide(a, b) == FromHardware(x / y), operandsText + " -> " + Show(Float80::Divide(a, b)));
        // With a NaN operand all three hardware comparisons are false, and the software ones have
        // to be false as well; Less may not be derived by negating another comparison.
        compare.Check(Float80::Less(a, b) == (x < y) && Float80::Equal(a, b) == (x == y) &&
                          Float80::LessOrEqual(a, b) == (x <= y),
                      operandsText);
        const double stored = static_cast<double>(x);
        const double soft = Float80::ToDouble(a);
        // The bytes are compared because == would take -0.0 for 0.0 and would call two identical
        // NaNs different.
        toDouble.Check(std::memcmp(&stored, &soft, sizeof stored) == 0, Show(a));
        // A biased exponent below Bias + 63 means a magnitude under 2^63, which fits std::int64_t.
        // Beyond that, and for infinities and NaNs, the cast on the hardware side is undefined in
        // C++ and gives no reference.
        if (Float80::Exponent(a) < Float80::Bias + 63) {
            truncate.Check(Float80::TruncateToInteger(a) == static_cast<std::int64_t>(x), Show(a));
        }
        double from;
        // Any 64 bits form some double, so denormals, infinities and NaNs can turn up too. A
        // mismatch is reported as this integer, which identifies the pattern exactly.
        const std::uint64_t doubleBits = operands.Next();
        std::memcpy(&from, &doubleBits, sizeof from);
        fromDouble.Check(Float80::FromDouble(from) == FromHardware(from), std::to_string(doubleBits));
    }
}

TEST(SoftExtended, WholeNumbersConvertExactly)
{
    Operands operands(7);
    Tally whole("from integer");
    for (int i = 0; i < 100'000; ++i) {
        // Shifting by a varying count spreads the magnitudes: a shift of 60 leaves a value under
        // 16, while a shift of 0 can leave the top bit set, which the cast turns into a negative
        // number.
        const auto value = static_cast<std::int64_t>(operands.Next() >> operands.Below(64));
        const std::int64_t signedValue = operands.Below(2) == 0 ? value : -value;
        whole.Check(Float80::FromInteger(signedValue) == FromHardware(static_cast<long double>(signedValue)),
                    std::to_string(signedValue));
    }
}

#endif

// The store to double at the top of its range, where the generated operands seldom fall: a value
// that rounds up to 2^1024 is an infinity of its own sign. (The checked store raises EOverflow
// before it gets here; this is the unchecked conversion.)
TEST(SoftExtended, ToDoubleAtTheTopOfTheDoubleRange)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        std::uint64_t significand;  // of 2^1023 .. 2^1024
        double expected;
    };
    const Row rows[] = {
        {"the largest double", ~std::uint64_t{0} << 11, DBL_MAX},
        {"one extended ulp below the midpoint", (~std::uint64_t{0} << 10) - 1, DBL_MAX},
        {"the midpoint, a tie to the even 2^1024", ~std::uint64_t{0} << 10, infinity},
        {"the largest extended value below 2^1024", ~std::uint64_t{0}, infinity},
    };
    for (const Row& row : rows) {
        for (const bool negative : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << (negative ? ", negative" : ""));
            const Bits value = Float80::Pack(negative, Float80::Bias + 1023, row.significand);
            const double stored = Float80::ToDouble(value);
            const double expected = negative ? -row.expected : row.expected;
            EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << stored << " is not " << expected;
        }
    }
}

// Where the hardware cannot say (every other processor), and as a second opinion on x86.
TEST(SoftExtended, MatchesMpfr)
{
    constexpr int Pairs = 300'000;
    const Mpfr::Range range;
    Operands operands(11);
    Mpfr x, y, z;
    Tally add("add (MPFR)"), multiply("multiply (MPFR)"), divide("divide (MPFR)");
    // Reads x and y through the capture, so the loop must have set them to a and b beforehand; the
    // parameters a and b serve only the message. The operation writes to z alone, which lets one
    // pair serve all three calls.
    const auto check = [&](Tally& tally, Bits soft, Bits a, Bits b, int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)) {
        // MPFR returns the side on which it rounded, relative to the exact result. Round needs
        // that value from this very operation, and must run before Get reads z.
        const int ternary = operation(z.get(), x.get(), y.get(), MPFR_RNDN);
        z.Round(ternary);
        const Bits reference = z.Get();
        // MPFR does not say which NaN: that both are one suffices here; the x87 test compares them.
        const bool same = Float80::IsNaN(reference) ? Float80::IsNaN(soft) : soft == reference;
        tally.Check(same, Show(a) + " " + Show(b) + " -> " + Show(soft) + ", not " + Show(reference));
    };
    for (int i = 0; i < Pairs; ++i) {
        const Bits a = operands.Value();
        const Bits b = operands.Value(Float80::Exponent(a));
        x.Set(a);
        y.Set(b);
        check(add, Float80::Add(a, b), a, b, mpfr_add);
        check(multiply, Float80::Multiply(a, b), a, b, mpfr_mul);
        // A zero divisor is skipped here; the x87 test divides by whatever operand it draws.
        if (!Float80::IsZero(b))
            check(divide, Float80::Divide(a, b), a, b, mpfr_div);
    }
}

} // namespace
