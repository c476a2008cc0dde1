/*
 * Checks the Russian sentence that describes the chart, compared whole for each set of curves.
 * RecordOf calculates the curves one after another into a CurveRecord, and ChartDescription turns
 * that record and four ready-made axis texts into the sentence. The decimal separator is
 * process-wide state, so each test sets its own before any number is written.
 */
#include "ui/ChartDescription.h"

#include "tests/support/ScopedSeparator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Passed in as text and expected back unchanged, even in the row with t1 + t2 = 3; they fit t1 +
// t2 = 10, where 25 / 10 gives 2,5.
const std::array<std::string, 4> AxisValues{"2,5", "5", "7,5", "10"};

struct Drawn {
    TColor colour;
    double k;
};

CurveRecord RecordOf(const std::vector<Drawn>& curves, double t1, double t2)
{
    CurveRecord record;
    for (const Drawn& curve : curves) {
        // Overwrites the shared CurveTable, so each curve must be added before the next is
        // calculated.
        CalculateCurve(curve.k, t1, t2);
        // "t1" and "t2" stand where the typed texts go; the sentences expect the numbers instead,
        // as in "t1 = 5".
        record.Add(curve.colour, {curve.k, t1, t2, "t1", "t2"}, CurveTable);
    }
    return record;
}

TEST(ChartDescription, SaysWhatTheChartShows)
{
    const ScopedSeparator comma(U',');
    struct Row {
        const char* name;
        std::vector<Drawn> curves;
        double t1;
        double t2;
        const char* expected;
    };
    // The empty row's zero times are never calculated with, since RecordOf's loop has no curve to
    // run for.
    const Row rows[] = {
        {"the empty grid", {}, 0, 0, "Сетка без кривых."},
        {"one curve", {{clBlack, 2}}, 5, 5,
         "Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 2. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."},
        {"the colours in the order drawn, numbers with the comma", {{clBlack, 0.5}, {clGreen, -1.25}, {clRed, 3}}, 2.5, 2.5,
         "Кривых: 3; t1 = 2,5; t2 = 2,5. Чёрная: k = 0,5. Зелёная: k = -1,25. Красная: k = 3. "
         "Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."},
        {"a fourth curve: the count, and the last three", {{clBlack, 2}, {clGreen, 0.5}, {clRed, 1}, {clBlack, 3}}, 5, 5,
         "Кривых: 4; t1 = 5; t2 = 5. Зелёная: k = 0,5. Красная: k = 1. Чёрная: k = 3. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."},
        {"fifteen digits, as the window writes them", {{clBlack, 1.0 / 3}}, 1, 2,
         "Кривых: 1; t1 = 1; t2 = 2. Чёрная: k = 0,333333333333333. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10."},
    };
    for (const Row& row : rows) {
        const CurveRecord record = RecordOf(row.curves, row.t1, row.t2);
        EXPECT_EQ(ChartDescription(record, row.curves.empty() ? std::array<std::string, 4>{} : AxisValues), row.expected) << row.name;
    }
}

// ";" between numbers whatever the separator, and the separator the numbers are read with.
TEST(ChartDescription, WritesNumbersWithTheConversionsSeparator)
{
    const ScopedSeparator point(U'.');
    // The axis texts are whole numbers, so only 0.25 and 0.5 show the point.
    EXPECT_EQ(ChartDescription(RecordOf({{clRed, 0.5}}, 0.25, 1), std::array<std::string, 4>{"1", "2", "3", "4"}),
              "Кривых: 1; t1 = 0.25; t2 = 1. Красная: k = 0.5. Под осью t/(t1 + t2): 1; 2; 3; 4.");
}

} // namespace
