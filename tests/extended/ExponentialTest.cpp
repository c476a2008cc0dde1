// The exponential against MPFR's mpfr_exp at precision 64, bit for bit: over the whole extended
// range, at the thresholds of overflow and underflow, in the cases nearest a rounding midpoint,
// and each of its two paths on its own.

#include "platform/numeric/Exponential.h"
#include "tests/extended/Mpfr.h"
#include "tests/extended/Operands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Float80::Bits;

std::string Show(Bits x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent, static_cast<unsigned long long>(x.significand));
    return text;
}

Bits Reference(Bits x)
{
    Mpfr argument, result;
    argument.Set(x);
    result.Round(mpfr_exp(result.get(), argument.get(), MPFR_RNDN));
    return result.Get();
}

// Compares one function with MPFR on all the arguments, and prints how many.
void ExpectReference(const char* name, const std::vector<Bits>& arguments, Bits (*function)(Bits))
{
    const Mpfr::Range range;
    unsigned long long mismatches = 0;
    for (const Bits x : arguments) {
        const Bits actual = function(x), expected = Reference(x);
        // MPFR does not say which NaN; the quieted argument is the x87 unit's answer.
        const bool same = Float80::IsNaN(x) ? actual == Bits{x.significand | Float80::QuietBit, x.signExponent}
                                            : actual == expected;
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << name << ": exp(" << Show(x) << ") = " << Show(actual) << ", not " << Show(expected);
    }
    std::printf("  %-40s %10zu arguments, %llu mismatches\n", name, arguments.size(), mismatches);
}

// Arguments of the polynomial's domain, 2^-70 <= |x| < 2^14, with every significand pattern.
std::vector<Bits> DomainArguments(std::uint64_t seed, int count)
{
    Operands operands(seed);
    std::vector<Bits> arguments;
    for (int i = 0; i < count; ++i) {
        const int exponent = Float80::Bias - 70 + operands.Below(84);
        arguments.push_back(Float80::Pack(operands.Below(2) == 0, exponent, Float80::IntegerBit | (operands.Fraction() >> 1)));
    }
    return arguments;
}

Bits Step(Bits x, int ulps)
{
    // Adjacent values of one sign are adjacent integers of (exponent, significand) within a
    // binade; these steps never leave it.
    return {x.significand + static_cast<std::uint64_t>(ulps), x.signExponent};
}

TEST(Exponential, MatchesMpfrOverTheWholeRange)
{
    std::vector<Bits> arguments = DomainArguments(1, 1'000'000);
    // And outside it: tiny and huge magnitudes, zeros, infinities, NaNs, denormals.
    Operands operands(2);
    for (int i = 0; i < 20'000; ++i)
        arguments.push_back(operands.Value());
    ExpectReference("exp", arguments, Float80::Exp);
}

TEST(Exponential, MatchesMpfrAtItsThresholds)
{
    // The logarithms in MPFR's own range, where the edges below the x87 one still exist.
    // ln of the edges: the largest value and the overflow midpoint above it, the smallest normal
    // and denormal values and the midpoint below the latter, where the result turns 0.
    struct Edge {
        const char* name;
        int scale;  // ln(2^scale * factor)
        double factor;
    };
    const Edge edges[] = {
        {"overflow: ln(2^16384 - 2^16319)", 16384, 1 - 0x1p-65},
        {"largest value: ln((2 - 2^-63) 2^16383)", 16384, 1 - 0x1p-64},
        {"smallest normal: ln 2^-16382", -16382, 1},
        {"smallest denormal: ln 2^-16445", -16445, 1},
        {"zero below: ln 2^-16446", -16446, 1},
        {"one and a half denormals: ln(1.5 2^-16445)", -16445, 1.5},
    };
    std::vector<Bits> arguments;
    for (const Edge& edge : edges) {
        Mpfr exact(200), logarithm;
        mpfr_set_d(exact.get(), edge.factor, MPFR_RNDN);
        mpfr_mul_2si(exact.get(), exact.get(), edge.scale, MPFR_RNDN);
        mpfr_log(logarithm.get(), exact.get(), MPFR_RNDN);
        const Bits x = logarithm.Get();
        for (int ulps = -3; ulps <= 3; ++ulps)
            arguments.push_back(Step(x, ulps));
    }
    // Near 1: exp(x) = 1 + x + x^2 / 2 lies next to the midpoints 1 + 2^-64 and 1 - 2^-65 for
    // x next to 2^-64 and -2^-65, and exactly on grid values for no x but 0. These are the
    // closest cases there are, 2^-129 and 2^-131 from the midpoint.
    for (int exponent = -72; exponent <= -60; ++exponent) {
        for (const bool negative : {false, true}) {
            const Bits power = Float80::Pack(negative, Float80::Bias + exponent, Float80::IntegerBit);
            for (int ulps = 0; ulps <= 3; ++ulps)
                arguments.push_back(Step(power, ulps));
            const Bits below = Float80::Pack(negative, Float80::Bias + exponent - 1, ~std::uint64_t{0});
            for (int ulps = -3; ulps <= 0; ++ulps)
                arguments.push_back(Step(below, ulps));
        }
    }
    ExpectReference("exp at thresholds and near 1", arguments, Float80::Exp);
}

// The hardest cases the fast path meets: of 4 million arguments, the 5000 whose approximation
// lies nearest a midpoint (those within its error bound take the slow path).
TEST(Exponential, MatchesMpfrNearestTheMidpoints)
{
    const std::vector<Bits> candidates = DomainArguments(3, 4'000'000);
    std::vector<std::pair<Float80::UInt128, Bits>> nearest;
    for (const Bits x : candidates) {
        const auto approximation = Float80::ExpDetail::Approximate(x);
        if (approximation.exponent < 1)
            continue;
        const auto rest = static_cast<std::uint64_t>(approximation.significand);
        const std::uint64_t half = std::uint64_t{1} << 63;
        nearest.emplace_back(rest > half ? rest - half : half - rest, x);
    }
    std::nth_element(nearest.begin(), nearest.begin() + 5000, nearest.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Bits> arguments;
    for (std::size_t i = 0; i < 5000; ++i)
        arguments.push_back(nearest[i].second);
    ExpectReference("exp nearest the midpoints", arguments, Float80::Exp);
}

TEST(Exponential, AccuratePathMatchesMpfr)
{
    ExpectReference("exp, the slow path alone", DomainArguments(4, 50'000), Float80::ExpDetail::Accurate);
}

// The rounding test relies on the bound: the approximation must keep well inside it.
TEST(Exponential, FastPathStaysWithinItsErrorBound)
{
    // In MPFR's own range, which holds exp(x) beyond the extended one.
    const std::vector<Bits> arguments = DomainArguments(5, 200'000);
    double largest = 0;
    Mpfr argument(64), exact(300), difference(300);
    for (const Bits x : arguments) {
        const auto approximation = Float80::ExpDetail::Approximate(x);
        argument.Set(x);
        mpfr_exp(exact.get(), argument.get(), MPFR_RNDN);
        // exp(x) in units of the approximation's last bit.
        mpfr_mul_2si(exact.get(), exact.get(), Float80::Bias + 127 - approximation.exponent, MPFR_RNDN);
        Mpfr low(300);
        mpfr_set_uj_2exp(difference.get(), static_cast<std::uint64_t>(approximation.significand >> 64), 64, MPFR_RNDN);
        mpfr_set_uj(low.get(), static_cast<std::uint64_t>(approximation.significand), MPFR_RNDN);
        mpfr_add(difference.get(), difference.get(), low.get(), MPFR_RNDN);
        mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
        largest = std::max(largest, std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN)));
    }
    const double bound = std::ldexp(1.0, 28);
    std::printf("  fast path: %zu arguments, largest error 2^%.2f units against the bound 2^28\n",
                arguments.size(), std::log2(largest));
    EXPECT_LT(largest, bound / 4);
}

} // namespace
