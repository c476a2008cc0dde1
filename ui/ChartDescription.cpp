/*
 * Assembles the description in one pass: curve total with t1 and t2, a sentence for each curve
 * passed, then the axis values; zero curves return a fixed sentence early.
 */
#include "ui/ChartDescription.h"

#include "platform/numeric/Conversions.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace {

// The feminine form: "кривая" (a curve) is feminine.
std::string_view ColourName(TColor colour)
{
    switch (colour) {
    case clBlack: return "Чёрная";
    case clGreen: return "Зелёная";
    case clRed: return "Красная";
    default: break;
    }
    // Another colour stops a debug build here; under NDEBUG the word for "coloured" stands in.
    assert(false && "a curve colour without a name");
    return "Цветная";
}

std::string Number(double value) { return FloatToStrF(value, ffGeneral, WindowNumberDigits); }

} // namespace

std::string ChartDescription(std::uint64_t curveCount, std::span<const DrawnCurve> lastCurves, double t1, double t2,
                             std::span<const std::string> axisValues)
{
    // With 5 curves drawn 3 are passed, with 2 both.
    assert(lastCurves.size() == std::min<std::uint64_t>(curveCount, DescribedCurveCount));
    if (curveCount == 0)
        return "Сетка без кривых.";
    std::string text = "Кривых: " + std::to_string(curveCount) + "; t1 = " + Number(t1) + "; t2 = " + Number(t2) + ".";
    for (const DrawnCurve& curve : lastCurves)
        text.append(" ").append(ColourName(curve.colour)).append(": k = ").append(Number(curve.k)).append(".");
    text += " Под осью t/(t1 + t2):";
    // The separator goes before each value but the first, so none trails.
    for (std::size_t i = 0; i < axisValues.size(); ++i)
        text.append(i == 0 ? " " : "; ").append(axisValues[i]);
    text += ".";
    return text;
}
