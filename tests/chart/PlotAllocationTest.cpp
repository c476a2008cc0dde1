#include "chart/Chart.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotAllocation, PlottingACurveAllocatesNothing)
{
    CalculateCurve(2, 5, 5);
    TRaster raster(ChartWidth, ChartHeight);
    TCanvas canvas(raster);
    int changes = 0;
    canvas.SetOnChange([&changes] { ++changes; });
    DrawGrid(canvas);
    changes = 0;

    EXPECT_EQ(HeapAllocationsDuring([&] { PlotCurve(canvas); }), 0u);
    // It drew: an empty plot would allocate nothing either.
    EXPECT_GT(changes, 0);
}

} // namespace
