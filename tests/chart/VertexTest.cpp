#include "chart/Chart.h"

#include "tests/chart/ReferenceVertices.h"
#include "tests/support/Expect.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace {

constexpr auto invalidOp = "Invalid floating point operation";

testing::AssertionResult IsVertex(TPoint actual, TPoint expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                       << expected.x << ", " << expected.y << ")";
}

TEST(CurveVertex, EveryPointMatchesTheReference)
{
    for (const auto& curve : referenceCurves) {
        SCOPED_TRACE(curve.name);
        CalculateCurve(curve.k, curve.t1, curve.t2);
        const int mapped = static_cast<int>(curve.x.size());
        for (int t = 1; t <= mapped; ++t) {
            const auto index = static_cast<std::size_t>(t - 1);
            EXPECT_TRUE(IsVertex(CurveVertex(t), {curve.x[index], curve.y[index]})) << "t = " << t;
        }
        if (mapped < CurvePointCount) {
            EXPECT_TRUE(Raises<EInvalidOp>([=] { CurveVertex(mapped + 1); }, invalidOp));
        }
    }
}

// What PlotCurve joins, read without drawing: the reference's vertices, as many as its plot reaches.
TEST(CurveVertices, AreThePlotsVerticesUpToWhereItStops)
{
    for (const auto& curve : referenceCurves) {
        SCOPED_TRACE(curve.name);
        CalculateCurve(curve.k, curve.t1, curve.t2);
        std::array<TPoint, CurvePointCount> vertices{};
        const int plotted = CurveVertices(CurveTable, vertices);
        ASSERT_EQ(plotted, static_cast<int>(curve.x.size()));
        for (std::size_t i = 0; i < curve.x.size(); ++i)
            EXPECT_TRUE(IsVertex(vertices[i], {curve.x[i], curve.y[i]})) << "t = " << i + 1;
    }
}

TEST(CurveVertices, NoneForATableNeverCalculated)
{
    const std::array<CurvePoint, CurvePointCount> zeros{};
    std::array<TPoint, CurvePointCount> vertices{};
    EXPECT_EQ(CurveVertices(zeros, vertices), 0);
}

// The same vertices with the arithmetic that decides them.
TEST(CurveVertex, LandmarksOfTheReferenceCurves)
{
    struct Case {
        const char* name;
        double k, t1, t2;
        int t;
        TPoint expected;
    };
    const Case cases[] = {
        // 200 x (1 - e^-2) = 172.93 truncates to 172; 40 x 2 = 80.
        {"k = 2, t1 = t2 = 5, point 20", 2, 5, 5, 20, {80, 30}},
        // 200 x 0.99999998477 = 199.999997 truncates to 199.
        {"k = 2, t1 = t2 = 5, point 100", 2, 5, 5, 100, {400, 3}},
        // 40 x 0.29999999999999998890 = 11.99999999999999955591 in extended precision, where
        // rounding to double would have made it 12.
        {"k = 2, t1 = t2 = 5, point 3", 2, 5, 5, 3, {11, 202}},
        // s = 400 / 33.333333333333336 is just below 12, and s x X of point 1 just below 4.
        {"t1 + t2 = 3, point 1", 1, 1, 2, 1, {3, 202}},
        // 200 x (1 - e^-1) = 126.42 truncates to 126.
        {"t1 + t2 = 1, point 2", 1, 0.5, 0.5, 2, {8, 76}},
        // 200 x (1 - 2^-53) is just below 200 and truncates to 199; U = 1 from point 39 on.
        {"t1 + t2 = 1, point 38", 1, 0.5, 0.5, 38, {152, 3}},
        {"t1 + t2 = 1, point 39", 1, 0.5, 0.5, 39, {156, 2}},
        {"t1 = t2 = 60, point 1", 1, 60, 60, 1, {3, 202}},
        {"t1 = t2 = 60, point 100", 1, 60, 60, 100, {400, 202}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CalculateCurve(row.k, row.t1, row.t2);
        EXPECT_TRUE(IsVertex(CurveVertex(row.t), row.expected));
    }
}

enum class Failure { None, InvalidOp, ZeroDivide };

// Hand-made points at the edges of the mapping; lastX = 400 makes the scale exactly 1.
TEST(ChartPoint, TruncatesTowardZeroAndFailsBeyondThirtyTwoBits)
{
    struct Case {
        const char* name;
        double U, X, lastX;
        TPoint expected;
        Failure failure;
    };
    const Case cases[] = {
        {"U = 1 on the top line's neighbour, X = lastX on the right", 1, 10, 10, {400, 2}, Failure::None},
        {"U = 0 two below the bottom line", 0, 2.5, 10, {100, 202}, Failure::None},
        // 200 x -0.001 = -0.2 and 400 x -0.001 = -0.4 both truncate to 0, not to -1.
        {"a negative U truncates toward zero", -0.001, 1, 1, {400, 202}, Failure::None},
        {"a negative X truncates toward zero", 0, -0.001, 1, {0, 202}, Failure::None},
        {"the greatest x", 0, 2147483647.5, 400, {INT_MAX, 202}, Failure::None},
        {"x = 2^31", 0, 2147483648.0, 400, {}, Failure::InvalidOp},
        {"the least x, truncated up from -2^31 - 1/2", 0, -2147483648.5, 400, {INT_MIN, 202},
         Failure::None},
        {"x = -2^31 - 1", 0, -2147483649.0, 400, {}, Failure::InvalidOp},
        // 200 U = -2147483445.49999 truncates to 203 - 2^31, so y = 202 - (203 - 2^31) = 2^31 - 1.
        {"the greatest y", -10737417.2275, 0, 1, {0, INT_MAX}, Failure::None},
        // 200 U = -2147483446.5: the height truncates into range, but y = 2^31 does not fit.
        {"y = 2^31", -10737417.2325, 0, 1, {}, Failure::InvalidOp},
        // 200 U = 2147483647.5 truncates to 2^31 - 1, so y = 202 - (2^31 - 1).
        {"the greatest height", 10737418.2375, 0, 1, {0, 202 - INT_MAX}, Failure::None},
        {"height 2^31", 10737418.2425, 0, 1, {}, Failure::InvalidOp},
        {"a table never calculated has no scale", 0, 0, 0, {}, Failure::ZeroDivide},
        {"the height fails before the scale", 1e10, 0, 0, {}, Failure::InvalidOp},
        // An infinite lastX makes the scale 0, and 0 x infinity has no value.
        {"zero times an infinite X", 0, HUGE_VAL, HUGE_VAL, {}, Failure::InvalidOp},
        {"an infinite U", -HUGE_VAL, 0, 1, {}, Failure::InvalidOp},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const CurvePoint point{row.U, row.X, 1};
        const auto map = [&] { ChartPoint(point, row.lastX); };
        switch (row.failure) {
        case Failure::None:
            EXPECT_TRUE(IsVertex(ChartPoint(point, row.lastX), row.expected));
            break;
        case Failure::InvalidOp:
            EXPECT_TRUE(Raises<EInvalidOp>(map, invalidOp));
            break;
        case Failure::ZeroDivide:
            EXPECT_TRUE(Raises<EZeroDivide>(map, "Floating point division by zero"));
            break;
        }
    }
}

} // namespace
