#include "chart/Chart.h"

#include "tests/chart/ReferenceVertices.h"
#include "tests/support/Expect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The picture's raster and its canvas, created white.
struct Chart {
    TRaster raster{ChartWidth, ChartHeight};
    TCanvas canvas{raster};
};

bool SameRaster(const TRaster& a, const TRaster& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height()
        && std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.BytesPerLine() * a.Height())) == 0;
}

// The grid's geometry stated afresh, so that a wrong constant in the chart shows.
constexpr int gridStep = 20;
constexpr int right = 400;
constexpr int bottom = 200;

bool OnVertical(int x, int y) { return x % gridStep == 0 && y < bottom; }
bool OnHorizontal(int x, int y) { return y % gridStep == 0 && x < right; }
TColor VerticalColor(int x) { return x > 0 && x % 100 == 0 ? clBlack : clGray; }

TEST(DrawGrid, PaintsEachGridPixelInItsLinesColourOrWhiteAndNothingElse)
{
    // On a fresh raster and over earlier content, which only the lines replace.
    for (const TColor before : {clWhite, clRed}) {
        SCOPED_TRACE(testing::Message() << "raster filled with " << std::hex << before);
        Chart chart;
        chart.canvas.Brush().SetColor(before);
        chart.canvas.FillRect({0, 0, ChartWidth, ChartHeight});
        chart.canvas.Brush().SetColor(clWhite);

        DrawGrid(chart.canvas);

        // Dots and gaps of each line, counted where no other line crosses it.
        int verticalDots[ChartWidth] = {};
        int verticalGaps[ChartWidth] = {};
        int horizontalDots[ChartHeight] = {};
        int horizontalGaps[ChartHeight] = {};
        for (int y = 0; y < ChartHeight; ++y) {
            for (int x = 0; x < ChartWidth; ++x) {
                const TColor color = chart.raster.Pixel(x, y);
                // The horizontals are drawn last, so they own the crossings.
                if (OnHorizontal(x, y)) {
                    ASSERT_TRUE(color == clGray || color == clWhite) << "(" << x << ", " << y << ")";
                    if (!OnVertical(x, y))
                        ++(color == clGray ? horizontalDots : horizontalGaps)[y];
                } else if (OnVertical(x, y)) {
                    ASSERT_TRUE(color == VerticalColor(x) || color == clWhite)
                        << "(" << x << ", " << y << ")";
                    ++(color == clWhite ? verticalGaps : verticalDots)[x];
                } else {
                    ASSERT_EQ(color, before) << "(" << x << ", " << y << ")";
                }
            }
        }
        for (int x = 0; x <= right; x += gridStep) {
            EXPECT_GT(verticalDots[x], 0) << "x = " << x;
            EXPECT_GT(verticalGaps[x], 0) << "x = " << x;
        }
        for (int y = 0; y <= bottom; y += gridStep) {
            EXPECT_GT(horizontalDots[y], 0) << "y = " << y;
            EXPECT_GT(horizontalGaps[y], 0) << "y = " << y;
        }
        // With the colours above, the dots at x = 0 are grey and those at x = 400 black. The
        // last column and row are grid lines, and neither reaches the corner.
        EXPECT_EQ(chart.raster.Pixel(right, bottom), before);

        EXPECT_EQ(chart.canvas.Pen().Color(), clBlack);
        EXPECT_EQ(chart.canvas.Pen().Style(), psDot);
        EXPECT_EQ(chart.canvas.Pen().Width(), 2);
    }
}

TEST(EraseChart, LeavesTheWholeRasterWhiteAndThePenOneWide)
{
    Chart chart;
    DrawGrid(chart.canvas);
    CalculateCurve(2, 5, 5);
    chart.canvas.Pen().SetColor(clRed);
    PlotCurve(chart.canvas);

    EraseChart(chart.canvas);

    for (int y = 0; y < ChartHeight; ++y)
        for (int x = 0; x < ChartWidth; ++x)
            ASSERT_EQ(chart.raster.Pixel(x, y), clWhite) << "(" << x << ", " << y << ")";
    EXPECT_EQ(chart.canvas.Pen().Width(), 1);
    EXPECT_EQ(chart.canvas.Pen().Color(), clRed);
    EXPECT_EQ(chart.canvas.Pen().Style(), psDot);

    // So the clear command's grid is the start's grid again.
    DrawGrid(chart.canvas);
    Chart fresh;
    DrawGrid(fresh.canvas);
    EXPECT_TRUE(SameRaster(chart.raster, fresh.raster));
}

// The reference vertices drawn by hand, through the canvas alone.
void DrawReferencePolyline(TCanvas& canvas, const ReferenceCurve& curve)
{
    canvas.MoveTo(0, 200);
    for (std::size_t i = 0; i < curve.x.size(); ++i)
        canvas.LineTo(curve.x[i], curve.y[i]);
}

TEST(PlotCurve, DrawsThePolylineOfTheReferenceVerticesWithThePenAsItIs)
{
    for (const auto& curve : referenceCurves) {
        SCOPED_TRACE(curve.name);
        CalculateCurve(curve.k, curve.t1, curve.t2);
        Chart plotted;
        Chart expected;
        for (Chart* chart : {&plotted, &expected}) {
            DrawGrid(chart->canvas);
            chart->canvas.Pen().SetColor(clGreen);
        }
        DrawReferencePolyline(expected.canvas, curve);

        if (curve.x.size() == CurvePointCount) {
            PlotCurve(plotted.canvas);
        } else {
            // The segments before the failing point stay, and the pen is where they ended.
            EXPECT_TRUE(Raises<EInvalidOp>([&] { PlotCurve(plotted.canvas); },
                                           "Invalid floating point operation"));
        }
        EXPECT_TRUE(SameRaster(plotted.raster, expected.raster));
        EXPECT_EQ(plotted.canvas.PenPos(), (TPoint{curve.x.back(), curve.y.back()}));
        EXPECT_EQ(plotted.canvas.Pen().Color(), clGreen);
        EXPECT_EQ(plotted.canvas.Pen().Style(), psDot);
        EXPECT_EQ(plotted.canvas.Pen().Width(), 2);
    }
}

// Every point on y = 202: of the 100 segments only the first, from (0, 200) down to (3, 202),
// reaches the raster. Of its pixels (0, 200), (1, 201) and (2, 201) only the 2 x 2 square of
// the first has a row inside.
TEST(PlotCurve, AFlatCurveShowsOnlyItsFirstSegment)
{
    CalculateCurve(1, 60, 60);
    Chart chart;
    chart.canvas.Pen().SetWidth(2);
    PlotCurve(chart.canvas);
    for (int y = 0; y < ChartHeight; ++y) {
        for (int x = 0; x < ChartWidth; ++x) {
            const bool painted = y == 200 && (x == 0 || x == 1);
            ASSERT_EQ(chart.raster.Pixel(x, y), painted ? clBlack : clWhite) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(PlotCurve, ATableNeverCalculatedHasNoScaleAndDrawsNothing)
{
    CurveTable = {};
    Chart chart;
    DrawGrid(chart.canvas);
    Chart grid;
    DrawGrid(grid.canvas);
    EXPECT_TRUE(Raises<EZeroDivide>([&] { PlotCurve(chart.canvas); }, "Floating point division by zero"));
    EXPECT_TRUE(SameRaster(chart.raster, grid.raster));
    EXPECT_EQ(chart.canvas.PenPos(), (TPoint{0, 200}));
}

} // namespace
