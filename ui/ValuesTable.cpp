/*
 * Turns a curve's points into tab-separated text, appending one row per point to a copy of the
 * header.
 */
#include "ui/ValuesTable.h"

#include "platform/numeric/Conversions.h"

#include <string_view>

namespace {

// The column order here must match the order in which the loop appends its cells.
constexpr std::string_view Header = "t\tt/(t1+t2)\tU\n";

} // namespace

std::string ValuesTable(std::span<const CurvePoint, CurvePointCount> points)
{
    std::string text(Header);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // t is not read from the point but follows from its position: points[3] gives the row of t
        // = 4.
        text += std::to_string(i + 1);
        text += '\t';
        text += FloatToStrF(points[i].X, ffGeneral, WindowNumberDigits);
        text += '\t';
        text += FloatToStrF(points[i].U, ffGeneral, WindowNumberDigits);
        text += '\n';
    }
    return text;
}
