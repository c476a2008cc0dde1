#include "ui/ChartReport.h"

#include "ui/ChartReadout.h"
#include "ui/MainWindowLayout.h"

#include "chart/Chart.h"
#include "platform/canvas/Svg.h"
#include "platform/controls/Conventions.h"
#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The picture's top-left in the window: the U axis's ticks begin at x = 224 and its title at
// y = 16, two pixels below y = 14.
constexpr int OriginLeft = 224;
constexpr int OriginTop = 14;
// Wide enough for the t axis's title, which ends at x = 689 of the window, and for the last axis
// value whole: it starts at x = 641, and each of its characters is at most 7 pixels wide in the
// form's font. Counted, not measured, so that every backend makes the same picture.
constexpr int TitleRight = 689 + 4;
constexpr int WidestCharacter = 7;
constexpr int RightMargin = 4;
// The legend starts under the axis values, which end at y = 253, and has a row a line.
constexpr int LegendTop = 262 - OriginTop;
constexpr int LegendRowHeight = 16;
constexpr int LegendBottomMargin = 4;
// A curve's sample: a line of its colour and width, at the middle of its row, before its text.
constexpr int SampleLength = 24;
constexpr int SampleGap = 6;
constexpr int SampleWidth = 2;
constexpr int SampleTop = 6;
// A text's baseline below its top: the ascent of the form's 11 pixel font, in a 13 pixel line.
constexpr int TextAscent = 10;

// The rows of the window whose texts the picture shows: the ticks, the axes' titles, and the
// four axis values, whose captions the commands write.
constexpr std::array<std::string_view, 15> FixedTexts{"Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11",
                                                      "Label12", "Label13", "Label14", "Label20", "Label30", "Label31", "Label32"};
constexpr std::array<std::string_view, 4> AxisValueRows{"Label16", "Label17", "Label18", "Label19"};

const TControlDescription& Row(std::string_view name)
{
    const auto rows = MainWindowLayout.controls;
    return *std::find_if(rows.begin(), rows.end(), [name](const TControlDescription& row) { return row.name == name; });
}

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string Number(double value) { return FloatToStrF(value, ffGeneral, WindowNumberDigits); }

// The CSS font list of the picture's texts: the form's family, then the ones every backend stands
// in for it.
std::string FontFamilies(std::string_view family)
{
    std::string families(family);
    for (const std::string_view standIn : FontStandIns())
        families.append(", ").append(standIn);
    return families + ", sans-serif";
}

} // namespace

TReportPicture ChartReport(const TRaster& chart, const CurveRecord& record, std::span<const std::string> axisValues)
{
    TReportPicture picture;
    int right = TitleRight;
    const TControlDescription& image = Row("Image1");
    picture.raster = &chart;
    picture.rasterLeft = image.bounds.left - OriginLeft;
    picture.rasterTop = image.bounds.top - OriginTop;
    picture.fontFamily = MainWindowLayout.fontFamily;
    picture.fontPixelSize = MainWindowLayout.fontPixelSize;

    const auto place = [&](std::string_view rowName, std::string_view text) {
        const TControlDescription& row = Row(rowName);
        picture.texts.push_back({row.bounds.left - OriginLeft, row.bounds.top - OriginTop, std::string(text), row.options.bold});
    };
    for (const std::string_view name : FixedTexts)
        place(name, Row(name).text);
    for (std::size_t i = 0; i < AxisValueRows.size() && i < axisValues.size(); ++i) {
        if (Blank(axisValues[i]))
            continue;
        place(AxisValueRows[i], axisValues[i]);
        int characters = 0;
        for (std::size_t at = 0; at < axisValues[i].size(); ++characters)
            Utf8::Decode(axisValues[i], at);
        right = std::max(right, Row(AxisValueRows[i]).bounds.left + characters * WidestCharacter + RightMargin);
    }
    picture.width = right - OriginLeft;

    int row = 0;
    const int legendLeft = picture.rasterLeft;
    const auto legendTop = [&] { return LegendTop + row * LegendRowHeight; };
    for (std::size_t i = 0; i < record.ListedCount(); ++i, ++row) {
        const ListedCurve& curve = record.Listed(i);
        picture.bars.push_back({legendLeft, legendTop() + SampleTop, SampleLength, SampleWidth, curve.colour});
        std::string text(CurveColourName(curve.colour));
        text.append(": k = ").append(Number(curve.k));
        picture.texts.push_back({legendLeft + SampleLength + SampleGap, legendTop(), std::move(text)});
    }
    if (!record.Empty()) {
        picture.texts.push_back({legendLeft, legendTop(), "t1 = " + Number(record.T1()) + "; t2 = " + Number(record.T2())});
        ++row;
    }
    if (record.EarlierCount() > 0) {
        picture.texts.push_back({legendLeft, legendTop(), EarlierCurvesText(record.EarlierCount())});
        ++row;
    }
    picture.height = std::max(legendTop(), LegendTop) + LegendBottomMargin;
    return picture;
}

std::vector<std::uint8_t> ChartReportSvg(const TReportPicture& picture, const CurveRecord& record)
{
    TSvgDocument svg(picture.width, picture.height);
    svg.BeginGroup(picture.rasterLeft, picture.rasterTop, ChartWidth, ChartHeight);
    DrawGridSvg(svg);
    for (std::size_t i = 0; i < record.ListedCount(); ++i) {
        const ListedCurve& curve = record.Listed(i);
        if (curve.plotted > 0)
            DrawCurveSvg(svg, std::span(curve.vertices).first(static_cast<std::size_t>(curve.plotted)), curve.colour);
    }
    svg.EndGroup();
    for (const TReportBar& bar : picture.bars)
        svg.Rect(bar.left, bar.top, bar.width, bar.height, bar.colour);
    const std::string families = FontFamilies(picture.fontFamily);
    for (const TReportText& text : picture.texts)
        svg.Text(text.left, text.top + TextAscent, text.text, {families, picture.fontPixelSize, text.bold});
    return svg.Bytes();
}
