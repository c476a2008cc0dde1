/*
 * Exposes the number conversions and the curve calculation to a script. Each handler decodes its
 * arguments, calls the layer beneath and ends with an ok line, which a throw leaves out. The curve
 * command prints no points; table lists them afterwards.
 */
#include "tools/driver/Commands.h"
#include "tools/driver/Protocol.h"

#include "model/Curve.h"
#include "platform/numeric/Conversions.h"

#include <ostream>

namespace Driver {

namespace {

void Separator(std::string_view arguments, std::ostream& out)
{
    SetDecimalSeparator(SeparatorFromLocaleSymbol(Unescape(arguments)));
    out << "ok\n";
}

void Parse(std::string_view arguments, std::ostream& out)
{
    // The whole rest of the line is the text, spaces included, not split into words.
    const double value = StrToFloat(Unescape(arguments));
    out << "ok " << FormatDouble(value) << '\n';
}

void Format(std::string_view arguments, std::ostream& out)
{
    const std::string text = FloatToStrF(ParseDouble(SplitWords(arguments, 1)[0]), ffGeneral, WindowNumberDigits);
    out << "ok " << Escape(text) << '\n';
}

void Curve(std::string_view arguments, std::ostream& out)
{
    const auto words = SplitWords(arguments, 3);
    CalculateCurve(ParseDouble(words[0]), ParseDouble(words[1]), ParseDouble(words[2]));
    out << "ok\n";
}

void Table(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("table", arguments);
    // Points count from 1 through CurvePointCount. If one throws, the rows before it stay in the
    // answer, ahead of the error line.
    for (int t = 1; t <= CurvePointCount; ++t) {
        const CurvePoint& point = CurvePointAt(t);
        out << t << ' ' << FormatDouble(point.U) << ' ' << FormatDouble(point.X) << ' '
            << FormatDouble(point.T) << '\n';
    }
    out << "ok\n";
}

constexpr Command commands[] = {
    {"separator", Separator}, {"parse", Parse}, {"format", Format},
    {"curve", Curve},         {"table", Table},
};

} // namespace

std::span<const Command> NumericCommands() { return commands; }

} // namespace Driver
