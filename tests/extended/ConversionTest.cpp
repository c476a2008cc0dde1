// The exact steps of the text conversions against MPFR: the scaling by a power of ten of text
// to number, and the first rounding to 18 digits of number to text, bit for bit and digit for
// digit, with the count of cases printed.

#include "platform/numeric/Conversions.h"
#include "tests/extended/Mpfr.h"
#include "tests/extended/Operands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Up to 19 digits accumulate exactly, so the only rounding is that of the scaling: MPFR's
// correctly rounded reading of the same text must give the same bits.
TEST(TextToNumberDifferential, ScalingIsCorrectlyRounded)
{
    const Mpfr::Range range;
    Operands operands(12);
    Mpfr reference;
    unsigned long long cases = 0, mismatches = 0;
    const auto check = [&](const std::string& text) {
        ++cases;
        // mpfr_strtofr, unlike mpfr_set_str, returns the ternary value that subnormalising needs.
        const int ternary = mpfr_strtofr(reference.get(), text.c_str(), nullptr, 10, MPFR_RNDN);
        reference.Round(ternary);
        const Float80::Bits expected = reference.Get();
        bool same;
        Float80::Bits actual{};
        try {
            actual = StrToExtended(text, U'.').Bits();
            same = actual == expected;
        } catch (const EConvertError&) {
            same = Float80::IsInfinity(expected);  // beyond the extended range: not a number
        }
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << text << ": " << std::hex << actual.signExponent << ":" << actual.significand
                          << ", not " << expected.signExponent << ":" << expected.significand;
        }
    };
    for (int i = 0; i < 60'000; ++i) {
        // 1 to 19 digits, the first not zero, with long runs of nines and zeros now and then.
        const int length = 1 + operands.Below(19);
        std::string digits(1, static_cast<char>('1' + operands.Below(9)));
        const char run = operands.Below(3) == 0 ? '9' : operands.Below(2) == 0 ? '0' : 0;
        while (static_cast<int>(digits.size()) < length)
            digits += run != 0 && operands.Below(4) != 0 ? run : static_cast<char>('0' + operands.Below(10));
        // Scales within the exact powers, at the edges of the range, and anywhere.
        int scale;
        switch (operands.Below(4)) {
        case 0: scale = -40 + operands.Below(81); break;
        case 1: scale = 4900 + operands.Below(40) - length; break;
        case 2: scale = -4970 + operands.Below(40); break;
        default: scale = -4990 + operands.Below(9900); break;
        }
        check(digits + "e" + std::to_string(scale));
    }
    std::printf("  text to number, scaling: %llu texts, %llu mismatches\n", cases, mismatches);
    EXPECT_EQ(mismatches, 0u);
}

// The 18 digits, ties to even, of every kind of double: MPFR's mpfr_get_str gives them.
TEST(NumberToTextDifferential, FirstRoundingIsExact)
{
    Operands operands(13);
    unsigned long long cases = 0, mismatches = 0;
    Mpfr value(53);
    char reference[64];
    const auto check = [&](double x) {
        ++cases;
        mpfr_set_d(value.get(), x, MPFR_RNDN);
        mpfr_exp_t exponent = 0;
        mpfr_get_str(reference, &exponent, 10, MaxFormatPrecision, value.get(), MPFR_RNDN);
        const DecimalDigits digits = RoundToDigits(x, MaxFormatPrecision);
        // Our digits drop trailing zeros; MPFR's keep all 18.
        std::string expected(reference);
        while (expected.size() > 1 && expected.back() == '0')
            expected.pop_back();
        if ((std::string(digits.Significant()) != expected || digits.exponent != exponent) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": " << digits.Significant() << "e" << digits.exponent << ", not "
                          << expected << "e" << exponent;
    };
    for (int i = 0; i < 300'000; ++i) {
        std::uint64_t bits = operands.Next();
        if (operands.Below(4) == 0)
            bits &= ~(std::uint64_t{0x7FF} << 52) | (static_cast<std::uint64_t>(operands.Below(60)) << 52);  // small and denormal
        if (operands.Below(3) == 0)
            bits &= ~std::uint64_t{0} << operands.Below(52);  // short significands: exact ties
        const double x = std::fabs(Float80::BitCast<double>(bits));
        if (std::isfinite(x) && x != 0)
            check(x);
    }
    // The doubles next to each power of ten, which random bits hardly ever meet: where the
    // digits come to eighteen nines or carry into the power, and where the estimate of the
    // decimal exponent is one too small. The C library's correctly rounded strtod finds them.
    for (int power = -323; power <= 308; ++power) {
        const double nearest = std::strtod(("1e" + std::to_string(power)).c_str(), nullptr);
        check(std::nextafter(nearest, 0.0));
        check(nearest);
        check(std::nextafter(nearest, HUGE_VAL));
    }
    std::printf("  number to text, 18 digits: %llu doubles, %llu mismatches\n", cases, mismatches);
    EXPECT_EQ(mismatches, 0u);
}

} // namespace
