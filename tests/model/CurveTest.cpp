#include "model/Curve.h"

#include "tests/support/Expect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using Table = std::array<CurvePoint, CurvePointCount>;

bool SameTable(const Table& a, const Table& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(Table)) == 0;
}

struct ReferencePoint {
    double k, t1, t2;
    int t;
    double U, X;
};

// From tests/oracle/curve_oracle.py: every step of the model an exact rational rounded to the
// extended format, the exponential correctly rounded to it, U and X then rounded to double.
constexpr ReferencePoint referencePoints[] = {
    // t1 + t2 = 3: flat up to t = 3, X of point 100 the double nearest 100/3.
    {1, 1, 2, 1, 0x0.0p+0, 0x1.5555555555555p-2},
    {1, 1, 2, 2, 0x0.0p+0, 0x1.5555555555555p-1},
    {1, 1, 2, 3, 0x0.0p+0, 0x1.0000000000000p+0},               // formula branch, q = 1
    {1, 1, 2, 4, 0x1.22459dba1a2b6p-2, 0x1.5555555555555p+0},   // 0.28346868942621073
    {1, 1, 2, 50, 0x1.fffffabae7545p-1, 0x1.0aaaaaaaaaaabp+4},
    {1, 1, 2, 100, 0x1.fffffffffffaep-1, 0x1.0aaaaaaaaaaabp+5}, // X = 33.333333333333336
    // t1 + t2 = 10: the axis values 2.5, 5, 7.5, 10; 1 - e^-2 at t = 20.
    {2, 5, 5, 10, 0x0.0p+0, 0x1.0000000000000p+0},
    {2, 5, 5, 11, 0x1.733d4a7a67a9bp-3, 0x1.199999999999ap+0},
    {2, 5, 5, 20, 0x1.bab5557101f8dp-1, 0x1.0000000000000p+1},  // 0.8646647167633873
    {2, 5, 5, 25, 0x1.e6824f33314f5p-1, 0x1.4000000000000p+1},
    {2, 5, 5, 50, 0x1.ffd407bdf7dfbp-1, 0x1.4000000000000p+2},
    {2, 5, 5, 75, 0x1.ffffb427eb11ap-1, 0x1.e000000000000p+2},
    {2, 5, 5, 100, 0x1.ffffff7d2cebap-1, 0x1.4000000000000p+3},
    // t1 + t2 = 1: the formula from t = 1 on; U reaches 1 - 2^-53 at 38 and rounds to 1 from 39.
    {1, 0.5, 0.5, 1, 0x0.0p+0, 0x1.0000000000000p+0},
    {1, 0.5, 0.5, 2, 0x1.43a54e4e98864p-1, 0x1.0000000000000p+1},  // 1 - e^-1
    {1, 0.5, 0.5, 37, 0x1.ffffffffffffep-1, 0x1.2800000000000p+5},
    {1, 0.5, 0.5, 38, 0x1.fffffffffffffp-1, 0x1.3000000000000p+5},
    {1, 0.5, 0.5, 39, 0x1.0000000000000p+0, 0x1.3800000000000p+5},
    {1, 0.5, 0.5, 100, 0x1.0000000000000p+0, 0x1.9000000000000p+6},
    // t1 + t2 = 100: point 100 takes the formula with q = 1 and is still 0.
    {3, 40, 60, 1, 0x0.0p+0, 0x1.47ae147ae147bp-7},
    {3, 40, 60, 99, 0x0.0p+0, 0x1.fae147ae147aep-1},
    {3, 40, 60, 100, 0x0.0p+0, 0x1.0000000000000p+0},
    // t1 + t2 = 120, beyond the last t: all flat.
    {1, 60, 60, 25, 0x0.0p+0, 0x1.aaaaaaaaaaaabp-3},
    {1, 60, 60, 100, 0x0.0p+0, 0x1.aaaaaaaaaaaabp-1},            // 0.8333333333333334
    // A negative k: U is not clamped.
    {-1, 1, 2, 4, -0x1.951b6c6e8b44cp-2, 0x1.5555555555555p+0},
    {-1, 1, 2, 100, -0x1.90e951f39c395p+46, 0x1.0aaaaaaaaaaabp+5},
    // A sum that is not a double: 0.1 + 0.2 is kept in extended precision.
    {0.75, 0.1, 0.2, 1, 0x1.a7071a07f77e3p-1, 0x1.aaaaaaaaaaaaap+1},
    {0.75, 0.1, 0.2, 7, 0x1.fffffe3760a56p-1, 0x1.7555555555555p+4},
    {0.75, 0.1, 0.2, 100, 0x1.0000000000000p+0, 0x1.4d55555555555p+8},
};

TEST(CalculateCurve, PointsMatchAnIndependentReference)
{
    for (const auto& row : referencePoints) {
        SCOPED_TRACE(testing::Message() << "k = " << row.k << ", t1 = " << row.t1
                                        << ", t2 = " << row.t2 << ", t = " << row.t);
        CalculateCurve(row.k, row.t1, row.t2);
        const CurvePoint& point = CurvePointAt(row.t);
        EXPECT_TRUE(SameDouble(point.X, row.X));
        EXPECT_TRUE(SameDouble(point.T, row.t));
        // The exponential is correctly rounded, so every bit is the reference's.
        EXPECT_TRUE(SameDouble(point.U, row.U));
    }
}

TEST(CalculateCurve, EveryPointBeforeTheSumIsFlatAndTheRestRises)
{
    struct Case {
        double k, t1, t2;
    };
    for (const auto& [k, t1, t2] : {Case{1, 1, 2}, Case{2, 5, 5}, Case{1, 0.5, 0.5},
                                    Case{3, 40, 60}, Case{1, 60, 60}, Case{0.25, 12.5, 30}}) {
        SCOPED_TRACE(testing::Message() << "k = " << k << ", t1 = " << t1 << ", t2 = " << t2);
        CalculateCurve(k, t1, t2);
        for (int t = 1; t <= CurvePointCount; ++t) {
            const CurvePoint& point = CurvePointAt(t);
            ASSERT_EQ(point.T, t);
            if (t <= t1 + t2) {
                ASSERT_TRUE(SameDouble(point.U, +0.0)) << "t = " << t;
            }
            if (t > 1) {
                ASSERT_GT(point.X, CurvePointAt(t - 1).X) << "t = " << t;
                ASSERT_GE(point.U, CurvePointAt(t - 1).U) << "t = " << t;
                ASSERT_LE(point.U, 1.0) << "t = " << t;
            }
        }
    }
}

TEST(CalculateCurve, ZeroSumRaisesBeforeWritingAnything)
{
    CalculateCurve(2, 5, 5);
    const Table before = CurveTable;
    EXPECT_TRUE(Raises<EZeroDivide>([] { CalculateCurve(1, 3, -3); },
                                    "Floating point division by zero"));
    EXPECT_TRUE(Raises<EZeroDivide>([] { CalculateCurve(1, -0.0, 0.0); },
                                    "Floating point division by zero"));
    EXPECT_TRUE(SameTable(CurveTable, before));
}

// The failure of a calculation, of its class and with its message, as the user reads it.
template <typename Failure>
testing::AssertionResult CurveFails(double k, double t1, double t2)
{
    return Raises<Failure>([&] { CalculateCurve(k, t1, t2); }, Failure().Message());
}

TEST(CalculateCurve, AFailureStopsAtThePointWhereItArises)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double k, t1, t2;
        int failingT;
        double lastU, lastX;  // the point before failingT: the oracle's, or the flat stretch's
        testing::AssertionResult (*fails)(double, double, double) = CurveFails<EOverflow>;
    };
    const Case cases[] = {
        // e^709 still fits a double; e^1418 at t = 3 does not.
        {"negative k", -709, 0.5, 0.5, 3, -0x1.d422d2be5dc9bp+1022, 0x1.0000000000000p+1},
        // S = -1: m = 10 (t + 1) passes ln(DBL_MAX) = 709.78 at t = 70.
        {"negative sum", 10, -1, 0, 70, -0x1.d945df4f8ec8ep+1009, -0x1.1400000000000p+6},
        // m = 20000 at t = 2 is beyond even the extended range, e^11356.5.
        {"beyond extended", -20000, 0.5, 0.5, 2, 0x0.0p+0, 0x1.0000000000000p+0},
        // At t = t1 + t2 the formula multiplies 0 by the infinite k.
        {"infinite k", infinity, 1, 2, 3, 0x0.0p+0, 0x1.5555555555555p-1, CurveFails<EInvalidOp>},
        {"negative infinite k", -infinity, 2, 2, 4, 0x0.0p+0, 0x1.8000000000000p-1, CurveFails<EInvalidOp>},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CalculateCurve(2, 5, 5);
        const Table before = CurveTable;
        EXPECT_TRUE(row.fails(row.k, row.t1, row.t2));
        const CurvePoint& last = CurvePointAt(row.failingT - 1);
        EXPECT_TRUE(SameDouble(last.U, row.lastU));
        EXPECT_TRUE(SameDouble(last.X, row.lastX));
        for (int t = row.failingT; t <= CurvePointCount; ++t) {
            const auto index = static_cast<std::size_t>(t - 1);
            ASSERT_EQ(std::memcmp(&CurveTable[index], &before[index], sizeof(CurvePoint)), 0)
                << "t = " << t;
        }
    }
}

TEST(CalculateCurve, SecondCalculationLeavesNothingOfTheFirst)
{
    CalculateCurve(1, 60, 60);
    const Table alone = CurveTable;
    CalculateCurve(1, 0.5, 0.5);
    for (int t = 1; t <= CurvePointCount; ++t) {
        const auto index = static_cast<std::size_t>(t - 1);
        ASSERT_TRUE(CurveTable[index].U != alone[index].U || CurveTable[index].X != alone[index].X)
            << "the two calculations agree at t = " << t << ", so the check below proves nothing";
    }
    CalculateCurve(1, 60, 60);
    EXPECT_TRUE(SameTable(CurveTable, alone));
}

} // namespace
