#include "ui/ChartReport.h"

#include "tests/support/ScopedSeparator.h"

#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <string>
#include <vector>

namespace {

constexpr TColor Colours[] = {clBlack, clGreen, clRed};

void Draw(CurveRecord& record, const std::vector<double>& ks, double t1, double t2)
{
    for (const double k : ks) {
        CalculateCurve(k, t1, t2);
        record.Add(Colours[record.Count() % 3], {k, t1, t2, "", ""}, CurveTable);
    }
}

// A coordinate written as "12", "-3" or "12.5", in half units.
int Halves(std::string_view text)
{
    const bool half = text.ends_with(".5");
    if (half)
        text.remove_suffix(2);
    const bool negative = text.starts_with('-');
    const int whole = std::stoi(std::string(negative ? text.substr(1) : text));
    return (negative ? -1 : 1) * (2 * whole + (half ? 1 : 0));
}

// The points of each polyline of an SVG file, in half units, in order.
std::vector<std::vector<TPoint>> Polylines(const std::vector<std::uint8_t>& bytes)
{
    const std::string svg(bytes.begin(), bytes.end());
    constexpr std::string_view element = "<polyline ";
    constexpr std::string_view attribute = "points=\"";
    std::vector<std::vector<TPoint>> lines;
    for (std::size_t at = svg.find(element); at != std::string::npos; at = svg.find(element, at + 1)) {
        const std::size_t begin = svg.find(attribute, at) + attribute.size();
        const std::string_view points(svg.data() + begin, svg.find('"', begin) - begin);
        std::vector<TPoint> line;
        for (std::size_t from = 0; from < points.size();) {
            std::size_t end = points.find(' ', from);
            if (end == std::string_view::npos)
                end = points.size();
            const std::string_view point = points.substr(from, end - from);
            const std::size_t comma = point.find(',');
            line.push_back({Halves(point.substr(0, comma)), Halves(point.substr(comma + 1))});
            from = end + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Each listed curve is one polyline from the grid's corner through the vertices that the raster's
// lines join, as far as its plot went, at the middle of the 2 x 2 pen: the vertex plus one. A
// curve that runs millions of pixels down (k = -1) stops where it leaves the reach around the
// raster, on the line to its next vertex.
TEST(ChartReportSvg, ItsPolylinesAreTheRastersVertices)
{
    const ScopedSeparator comma(U',');
    CurveRecord record;
    Draw(record, {2, 0.5}, 1, 2);
    Draw(record, {-1}, 1, 2);  // its plot stops at t = 52
    const TRaster chart(ChartWidth, ChartHeight);
    const std::vector<std::vector<TPoint>> lines = Polylines(ChartReportSvg(ChartReport(chart, record, {}), record));
    ASSERT_EQ(lines.size(), 3u);
    constexpr int reach = 2 * (ChartHeight + SvgReach);  // the reach's bottom, in half units
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        CalculateCurve(record.Listed(i).k, 1, 2);
        std::array<TPoint, CurvePointCount> vertices{};
        const int plotted = CurveVertices(CurveTable, vertices);
        std::vector<TPoint> expected{{2 * (CurveStart.x + 1), 2 * (CurveStart.y + 1)}};
        for (int t = 1; t <= plotted && expected.back().y <= reach; ++t) {
            const TPoint vertex = vertices[static_cast<std::size_t>(t - 1)];
            expected.push_back({2 * (vertex.x + 1), 2 * (vertex.y + 1)});
        }
        if (expected.back().y > reach) {
            // Cut at the reach, on the line from the vertex before.
            const TPoint before = expected[expected.size() - 2];
            const TPoint after = expected.back();
            const double at = double(reach - before.y) / (after.y - before.y);
            expected.back() = {static_cast<int>(std::lround(before.x + at * (after.x - before.x))), reach};
        } else {
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(plotted) + 1);
        }
        EXPECT_EQ(lines[i], expected);
    }
    EXPECT_LT(lines[2].size(), 52u) << "the curve of k = -1 runs beyond the reach before it stops";
}

TEST(ChartReportSvg, IsTheSameBytesForTheSameCurves)
{
    CurveRecord record;
    Draw(record, {1}, 2, 3);
    const TRaster chart(ChartWidth, ChartHeight);
    const std::array<std::string, 4> values{"5", "10", "15", "20"};
    EXPECT_EQ(ChartReportSvg(ChartReport(chart, record, values), record), ChartReportSvg(ChartReport(chart, record, values), record));
}

const TReportText* TextAt(const TReportPicture& picture, int left, int top)
{
    const auto found = std::find_if(picture.texts.begin(), picture.texts.end(),
                                    [&](const TReportText& text) { return text.left == left && text.top == top; });
    return found != picture.texts.end() ? &*found : nullptr;
}

// Four curves: the legend lists the last three, each with its colour drawn and said, then the
// times, then the one that can no longer be named; the axis values stand where the window has
// them, from (224, 14) of the window, the last one whole.
TEST(ChartReport, PlacesTheTextsAsTheWindowAndAddsALegend)
{
    const ScopedSeparator comma(U',');
    CurveRecord record;
    Draw(record, {3, 0.5, 1, 2}, 1, 2);
    const TRaster chart(ChartWidth, ChartHeight);
    const std::array<std::string, 4> values{"8,33333333333333", "16,6666666666667", "25", "33,3333333333333"};
    const TReportPicture picture = ChartReport(chart, record, values);

    EXPECT_EQ(picture.rasterLeft, 242 - 224);
    EXPECT_EQ(picture.rasterTop, 34 - 14);
    ASSERT_NE(TextAt(picture, 226 - 224, 27 - 14), nullptr);
    EXPECT_EQ(TextAt(picture, 226 - 224, 27 - 14)->text, "1,0");
    ASSERT_NE(TextAt(picture, 641 - 224, 240 - 14), nullptr);
    EXPECT_EQ(TextAt(picture, 641 - 224, 240 - 14)->text, "33,3333333333333");
    EXPECT_TRUE(TextAt(picture, 248 - 224, 16 - 14)->bold) << "the U axis's title";
    // 16 characters of at most 7 pixels after x = 641, and 4 to spare.
    EXPECT_EQ(picture.width, 641 + 16 * 7 + 4 - 224);

    struct Row {
        const char* text;
        TColor sample;  // clWhite: none
    };
    const Row legend[] = {
        {"зелёная: k = 0,5", clGreen}, {"красная: k = 1", clRed}, {"чёрная: k = 2", clBlack},
        {"t1 = 1; t2 = 2", clWhite},   {"ещё 1 кривая", clWhite},
    };
    ASSERT_EQ(picture.bars.size(), 3u);
    for (std::size_t i = 0; i < std::size(legend); ++i) {
        SCOPED_TRACE(legend[i].text);
        const int top = 248 + 16 * static_cast<int>(i);
        const bool sample = legend[i].sample != clWhite;
        const TReportText* text = TextAt(picture, sample ? 48 : 18, top);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, legend[i].text);
        if (sample) {
            EXPECT_EQ(picture.bars[i].colour, legend[i].sample);
            EXPECT_EQ(picture.bars[i].top, top + 6);
        }
    }
    EXPECT_EQ(picture.height, 248 + 5 * 16 + 4);
}

// Before a calculation: the grid and its ticks, no axis values, no legend.
TEST(ChartReport, WithoutCurvesIsTheGridAndItsTicks)
{
    const CurveRecord record;
    const TRaster chart(ChartWidth, ChartHeight);
    const std::array<std::string, 4> blank{"     ", "     ", "      ", "      "};
    const TReportPicture picture = ChartReport(chart, record, blank);
    EXPECT_TRUE(picture.bars.empty());
    EXPECT_EQ(TextAt(picture, 641 - 224, 240 - 14), nullptr);
    EXPECT_EQ(picture.height, 248 + 4);
    EXPECT_EQ(picture.width, 689 + 4 - 224);
    const std::string svg = [&] {
        const auto bytes = ChartReportSvg(picture, record);
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_EQ(svg.find("<polyline"), std::string::npos);
}

} // namespace
