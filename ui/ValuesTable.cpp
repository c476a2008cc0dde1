/*
 * Turns a curve record into tab-separated text in one pass; the header and the rows walk the
 * listed curves by the same index, which keeps each U under its own k.
 */
#include "ui/ValuesTable.h"

#include "ui/ChartReadout.h"

#include "platform/numeric/Conversions.h"

#include <string_view>

namespace {

std::string_view WithoutSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Past this check a non-space exists, so the search from the end succeeds too: " 25 " gives
    // first 1, last 2, length 2.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AppendNumber(std::string& text, double value) { text += FloatToStrF(value, ffGeneral, WindowNumberDigits); }

} // namespace

std::string ValuesTable(const CurveRecord& record)
{
    if (record.Empty())
        return {};
    std::string text = "t1 = ";
    text += WithoutSpaces(record.T1Text());
    text += "\tt2 = ";
    text += WithoutSpaces(record.T2Text());
    if (record.EarlierCount() > 0) {
        text += '\t';
        text += EarlierCurvesText(record.EarlierCount());
    }
    text += "\nt\tt/(t1+t2)";
    for (std::size_t i = 0; i < record.ListedCount(); ++i) {
        text += "\tU (k = ";
        AppendNumber(text, record.Listed(i).k);
        text += ')';
    }
    text += '\n';
    // The newest curve sets the row count and the single X column, so the listed curves must share
    // t1 and t2 and have at least as many points.
    const ListedCurve& newest = record.Newest();
    for (std::size_t point = 0; point < newest.table.size(); ++point) {
        // Tables are indexed from 0 while t starts at 1: table[3] is the row of t = 4.
        text += std::to_string(point + 1);
        text += '\t';
        AppendNumber(text, newest.table[point].X);
        for (std::size_t i = 0; i < record.ListedCount(); ++i) {
            text += '\t';
            AppendNumber(text, record.Listed(i).table[point].U);
        }
        text += '\n';
    }
    return text;
}
