#include "ui/ChartReadout.h"

#include "tests/chart/ReferenceVertices.h"
#include "tests/support/Lines.h"
#include "tests/support/ScopedSeparator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TColor Colours[] = {clBlack, clGreen, clRed};

// Each k drawn in turn in the cycle's colours, for one t1 and t2.
void Draw(CurveRecord& record, const std::vector<double>& ks, double t1, double t2)
{
    for (const double k : ks) {
        CalculateCurve(k, t1, t2);
        record.Add(Colours[record.Count() % 3], {k, t1, t2, "", ""}, CurveTable);
    }
}

TEST(CurveRecord, ListsTheLastThreeOldestFirstAndCountsTheRest)
{
    CurveRecord record;
    EXPECT_TRUE(record.Empty());
    EXPECT_EQ(record.ListedCount(), 0u);
    Draw(record, {1, 2, 3, 4, 5}, 1, 2);
    EXPECT_EQ(record.Count(), 5u);
    ASSERT_EQ(record.ListedCount(), 3u);
    EXPECT_EQ(record.EarlierCount(), 2u);
    EXPECT_EQ(record.Listed(0).k, 3);
    EXPECT_EQ(record.Listed(2).k, 5);
    EXPECT_EQ(record.Newest().k, 5);
    // The fifth curve took the cycle's second colour.
    EXPECT_EQ(record.Listed(2).colour, clGreen);
    // Its table is the calculation's own, not the process-wide table as it is later.
    CalculateCurve(9, 4, 4);
    EXPECT_EQ(record.Newest().table[3].X, 4.0 / 3);
    record.Clear();
    EXPECT_TRUE(record.Empty());
    EXPECT_EQ(record.ListedCount(), 0u);
}

// A curve whose plot stops part-way is listed with its whole table and the vertices drawn.
TEST(CurveRecord, KeepsWhereAPlotStopped)
{
    CurveRecord record;
    Draw(record, {-1}, 1, 2);
    EXPECT_EQ(record.Newest().plotted, 51);
    // 1 - e^(100/3 - 1)
    EXPECT_LT(record.Newest().table[99].U, -1e14);
    EXPECT_EQ(LastReadablePoint(record), 51);
    Draw(record, {1}, 1, 2);
    EXPECT_EQ(LastReadablePoint(record), 100);
}

TEST(NearestPoint, IsThePointWhosePlottedXIsNearestTheEarlierOnATie)
{
    const auto& reference = referenceCurves[1];  // t1 + t2 = 3: most points on 4n - 1
    ASSERT_STREQ(reference.name, "t1 + t2 = 3");
    CurveRecord record;
    EXPECT_EQ(NearestPoint(record, 200), 0) << "no curve";
    Draw(record, {reference.k}, reference.t1, reference.t2);
    const int x1 = reference.x[0];
    const int x2 = reference.x[1];
    ASSERT_EQ((x1 + x2) % 2, 0) << "the test needs a pixel halfway";
    struct Row {
        const char* name;
        int pointerX;
        int t;
    };
    const Row rows[] = {
        {"left of the first point", 0, 1},
        {"on the first point", x1, 1},
        {"halfway between the first two", (x1 + x2) / 2, 1},
        {"just past halfway", (x1 + x2) / 2 + 1, 2},
        {"on the last point", 400, 100},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NearestPoint(record, row.pointerX), row.t) << row.name;
}

TEST(NearestPoint, StopsWhereEveryPlotStopped)
{
    CurveRecord record;
    Draw(record, {-1}, 1, 2);
    EXPECT_EQ(NearestPoint(record, 400), 51);
}

// k = 0,5, 1 and 2 with t1 + t2 = 5 at t = 20, where X = 4 and the scale is 20: x = 80, and
// 200 U = 155.4, 190.0 and 199.5 put the points on y = 47, 12 and 3.
TEST(BuildReadout, NamesEachListedCurveAndRingsItsPoint)
{
    const ScopedSeparator comma(U',');
    CurveRecord record;
    Draw(record, {0.5, 1, 2}, 2, 3);
    TReadout readout;
    BuildReadout(record, 20, readout);
    EXPECT_EQ(readout.text,
              "t = 20; t/(t1 + t2) = 4\n"
              "чёрная (k = 0,5): U = 0,77686983985157\n"
              "зелёная (k = 1): U = 0,950212931632136\n"
              "красная (k = 2): U = 0,997521247823334");
    EXPECT_EQ(readout.cursorX, 80);
    ASSERT_EQ(readout.markCount, 3u);
    EXPECT_EQ(readout.marks[0].centre, (TPoint{81, 48}));
    EXPECT_EQ(readout.marks[0].colour, clBlack);
    EXPECT_EQ(readout.marks[1].centre, (TPoint{81, 13}));
    EXPECT_EQ(readout.marks[2].centre, (TPoint{81, 4}));
    EXPECT_EQ(readout.marks[2].colour, clRed);
}

TEST(BuildReadout, SaysHowManyEarlierCurvesItCannotName)
{
    const ScopedSeparator point(U'.');
    CurveRecord record;
    Draw(record, {3, 0.5, 1, 2, 4}, 2, 3);
    TReadout readout;
    BuildReadout(record, 5, readout);
    const std::vector<std::string> lines = Lines(readout.text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "t = 5; t/(t1 + t2) = 1");
    EXPECT_EQ(lines[1], "красная (k = 1): U = 0");
    EXPECT_EQ(lines[4], "ещё 2 кривые");
}

// A point on the flat stretch lies below the raster, and a plot that stopped drew no point: no
// ring for either, though their values are read all the same.
TEST(BuildReadout, RingsOnlyPointsThatShow)
{
    const ScopedSeparator comma(U',');
    CurveRecord record;
    Draw(record, {-1}, 1, 2);
    Draw(record, {1}, 1, 2);
    TReadout readout;
    BuildReadout(record, 2, readout);
    EXPECT_EQ(readout.markCount, 0u) << "U = 0 lands on y = 202";
    BuildReadout(record, 60, readout);
    ASSERT_EQ(readout.markCount, 1u) << "the first plot stopped at t = 52";
    EXPECT_EQ(readout.marks[0].colour, clGreen);
    const std::vector<std::string> lines = Lines(readout.text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("чёрная (k = -1): U = -", 0), 0u) << lines[1];
}

TEST(EarlierCurvesText, CountsAsRussianDoes)
{
    struct Row {
        std::uint64_t count;
        const char* text;
    };
    const Row rows[] = {
        {1, "ещё 1 кривая"},   {2, "ещё 2 кривые"},   {4, "ещё 4 кривые"},     {5, "ещё 5 кривых"},
        {11, "ещё 11 кривых"}, {12, "ещё 12 кривых"}, {14, "ещё 14 кривых"},   {21, "ещё 21 кривая"},
        {22, "ещё 22 кривые"}, {25, "ещё 25 кривых"}, {111, "ещё 111 кривых"}, {101, "ещё 101 кривая"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EarlierCurvesText(row.count), row.text);
}

} // namespace
