#include "ui/ValuesTable.h"

#include "tests/support/Lines.h"
#include "tests/support/ScopedSeparator.h"

#include "model/Curve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each k drawn in turn in the cycle's colours, with the boxes' texts as typed.
CurveRecord RecordOf(const std::vector<double>& ks, double t1, double t2, std::string_view t1Text, std::string_view t2Text)
{
    constexpr TColor colours[] = {clBlack, clGreen, clRed};
    CurveRecord record;
    for (std::size_t i = 0; i < ks.size(); ++i) {
        CalculateCurve(ks[i], t1, t2);
        record.Add(colours[i % 3], {ks[i], t1, t2, t1Text, t2Text}, CurveTable);
    }
    return record;
}

// k = 1, t1 = 1, t2 = 2: flat up to t = 3, then rising towards 1; X is t / 3.
TEST(ValuesTable, IsTheTimesThenAHeaderAndOneRowAPointAsASpreadsheetTakesThem)
{
    const ScopedSeparator comma(U',');
    const std::string table = ValuesTable(RecordOf({1}, 1, 2, "1", "2"));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), '\n');
    const std::vector<std::string> lines = Lines(table);
    ASSERT_EQ(lines.size(), CurvePointCount + 2);
    EXPECT_EQ(lines[0], "t1 = 1\tt2 = 2");
    EXPECT_EQ(lines[1], "t\tt/(t1+t2)\tU (k = 1)");
    EXPECT_EQ(lines[2], "1\t0,333333333333333\t0");
    EXPECT_EQ(lines[4], "3\t1\t0");
    EXPECT_EQ(lines[5], "4\t1,33333333333333\t0,283468689426211");
    EXPECT_EQ(lines[101], "100\t33,3333333333333\t0,999999999999991");
}

// One U column a listed curve, in the order drawn; a fourth curve leaves the first out and says
// that one more stands in the raster. U of k = 2 at t = 4 is 1 - e^(-2/3).
TEST(ValuesTable, HasAColumnForEachListedCurve)
{
    const ScopedSeparator comma(U',');
    struct Row {
        const char* name;
        std::vector<double> ks;
        const char* times;
        const char* header;
        const char* fourth;
    };
    const Row rows[] = {
        {"three curves", {1, 2, 0.5}, "t1 = 1\tt2 = 2", "t\tt/(t1+t2)\tU (k = 1)\tU (k = 2)\tU (k = 0,5)",
         "4\t1,33333333333333\t0,283468689426211\t0,486582880967408\t0,153518275109386"},
        {"four curves: the last three, and one more", {3, 1, 2, 0.5}, "t1 = 1\tt2 = 2\tещё 1 кривая",
         "t\tt/(t1+t2)\tU (k = 1)\tU (k = 2)\tU (k = 0,5)",
         "4\t1,33333333333333\t0,283468689426211\t0,486582880967408\t0,153518275109386"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = Lines(ValuesTable(RecordOf(row.ks, 1, 2, "1", "2")));
        ASSERT_EQ(lines.size(), CurvePointCount + 2);
        EXPECT_EQ(lines[0], row.times);
        EXPECT_EQ(lines[1], row.header);
        EXPECT_EQ(lines[5], row.fourth);
    }
}

TEST(ValuesTable, WritesTheConversionsSeparatorAndTheTimesAsTyped)
{
    const ScopedSeparator point(U'.');
    const std::vector<std::string> lines = Lines(ValuesTable(RecordOf({2}, 5, 5, "  5.0 ", "5E0")));
    ASSERT_EQ(lines.size(), CurvePointCount + 2);
    EXPECT_EQ(lines[0], "t1 = 5.0\tt2 = 5E0");
    EXPECT_EQ(lines[26], "25\t2.5\t0.950212931632136");
}

TEST(ValuesTable, IsNothingWithoutCurves)
{
    CurveRecord record = RecordOf({1}, 1, 2, "1", "2");
    record.Clear();
    EXPECT_EQ(ValuesTable(record), "");
}

} // namespace
