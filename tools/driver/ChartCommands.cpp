#include "tools/driver/Commands.h"
#include "tools/driver/Ppm.h"
#include "tools/driver/Protocol.h"

#include "chart/Chart.h"

#include <charconv>
#include <ostream>
#include <string>

namespace Driver {

namespace {

// The driver's own chart, white at start like the picture's, with its own pen.
TRaster& ChartRaster()
{
    static TRaster raster(ChartWidth, ChartHeight);
    return raster;
}

TCanvas& ChartCanvas()
{
    static TCanvas canvas(ChartRaster());
    return canvas;
}

// Exactly six hexadecimal digits, RRGGBB.
TColor ParseColor(std::string_view word)
{
    constexpr std::size_t digits = 6;
    TColor color = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), color, 16);
    if (word.size() != digits || error != std::errc{} || end != word.data() + word.size())
        throw UsageError("a colour is six hexadecimal digits RRGGBB, not " + Escape(word));
    return color;
}

void Grid(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("grid", arguments);
    DrawGrid(ChartCanvas());
    out << "ok\n";
}

void Erase(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("erase", arguments);
    EraseChart(ChartCanvas());
    out << "ok\n";
}

void Plot(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("plot", arguments);
    PlotCurve(ChartCanvas());
    out << "ok\n";
}

void Pen(std::string_view arguments, std::ostream& out)
{
    ChartCanvas().Pen().SetColor(ParseColor(SplitWords(arguments, 1)[0]));
    out << "ok\n";
}

void Raster(std::string_view arguments, std::ostream& out)
{
    WritePpm(ChartRaster(), PathArgument("raster", arguments));
    out << "ok\n";
}

// The same points as PlotCurve, in its order: a failing point ends the list where it ends the
// plot, after the lines of the points before it.
void Vertices(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("vertices", arguments);
    out << CurveStart.x << ' ' << CurveStart.y << '\n';
    for (int t = 1; t <= CurvePointCount; ++t) {
        const TPoint vertex = CurveVertex(t);
        out << vertex.x << ' ' << vertex.y << '\n';
    }
    out << "ok\n";
}

constexpr Command commands[] = {
    {"grid", Grid}, {"erase", Erase},   {"plot", Plot},
    {"pen", Pen},   {"raster", Raster}, {"vertices", Vertices},
};

} // namespace

std::span<const Command> ChartCommands() { return commands; }

} // namespace Driver
