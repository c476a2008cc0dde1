/*
 * Builds a one-paragraph Russian text from a curve record: the count with t1 and t2, a sentence
 * for each listed curve, then the axis values, which arrive already formatted.
 */
#include "ui/ChartDescription.h"

#include "platform/numeric/Conversions.h"

namespace {

std::string Number(double value) { return FloatToStrF(value, ffGeneral, WindowNumberDigits); }

} // namespace

std::string ChartDescription(const CurveRecord& record, std::span<const std::string> axisValues)
{
    // An empty record returns here, so axisValues is ignored.
    if (record.Empty())
        return "Сетка без кривых.";
    std::string text = "Кривых: " + std::to_string(record.Count()) + "; t1 = " + Number(record.T1()) + "; t2 = " + Number(record.T2()) + ".";
    for (std::size_t i = 0; i < record.ListedCount(); ++i) {
        const ListedCurve& curve = record.Listed(i);
        text.append(" ").append(CurveColourName(curve.colour, NameCase::Capitalised)).append(": k = ").append(Number(curve.k)).append(".");
    }
    text += " Под осью t/(t1 + t2):";
    // Values "0" and "0.5" give " 0; 0.5".
    for (std::size_t i = 0; i < axisValues.size(); ++i)
        text.append(i == 0 ? " " : "; ").append(axisValues[i]);
    text += ".";
    return text;
}
