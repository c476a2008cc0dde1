/*
 * Checks the tab-separated text made from the calculated curve, including its header, line count
 * and number format. CurveTable is shared, so each test calculates its own curve before it
 * converts the table.
 */
#include "ui/ValuesTable.h"

#include "tests/support/Lines.h"
#include "tests/support/ScopedSeparator.h"

#include "model/Curve.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// k = 1, t1 = 1, t2 = 2: flat up to t = 3, then rising towards 1; X is t / 3.
TEST(ValuesTable, IsAHeaderAndOneRowAPointAsASpreadsheetTakesThem)
{
    const ScopedSeparator comma(U',');
    CalculateCurve(1, 1, 2);
    const std::string table = ValuesTable(CurveTable);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), '\n');
    const std::vector<std::string> lines = Lines(table);
    // An assertion and not an expectation, because the fixed indexes below need these lines to
    // exist.
    ASSERT_EQ(lines.size(), CurvePointCount + 1);
    EXPECT_EQ(lines[0], "t\tt/(t1+t2)\tU");
    EXPECT_EQ(lines[1], "1\t0,333333333333333\t0");
    EXPECT_EQ(lines[3], "3\t1\t0");
    EXPECT_EQ(lines[4], "4\t1,33333333333333\t0,283468689426211");
    EXPECT_EQ(lines[100], "100\t33,3333333333333\t0,999999999999991");
}

TEST(ValuesTable, WritesTheConversionsSeparator)
{
    const ScopedSeparator point(U'.');
    CalculateCurve(2, 5, 5);
    const std::vector<std::string> lines = Lines(ValuesTable(CurveTable));
    ASSERT_EQ(lines.size(), CurvePointCount + 1);
    // X is 25 / (5 + 5) = 2.5, and U matches 1 - exp(-2 * (2.5 - 1)) = 1 - exp(-3).
    EXPECT_EQ(lines[25], "25\t2.5\t0.950212931632136");
}

} // namespace
