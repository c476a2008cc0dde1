/*
 * Turns the curve record into what the chart shows at one point t: a cursor column, ring positions
 * and lines of text. LastReadablePoint and NearestPoint tell a caller which t is valid, and
 * BuildReadout then fills the caller's TReadout for it. All three rely on the curve plotted
 * furthest, so they agree on which points exist. A result of 0 means there is no point to read.
 */
#include "ui/ChartReadout.h"

#include "chart/Chart.h"
#include "platform/numeric/Conversions.h"

#include <cassert>
#include <cstdlib>

namespace {

// The listed curve drawn furthest: its vertices give every readable point's x.
const ListedCurve* FurthestDrawn(const CurveRecord& record)
{
    const ListedCurve* furthest = nullptr;
    for (std::size_t i = 0; i < record.ListedCount(); ++i) {
        const ListedCurve& curve = record.Listed(i);
        // The null test takes the first curve even when its plotted is 0, so a null result means
        // only that no curve is listed.
        if (furthest == nullptr || curve.plotted > furthest->plotted)
            furthest = &curve;
    }
    return furthest;
}

void AppendNumber(std::string& text, double value) { text += FloatToStrF(value, ffGeneral, WindowNumberDigits); }

// Whether any of the 2 x 2 pen's pixels at the vertex lies in the raster.
bool Shows(TPoint vertex) { return vertex.x >= -1 && vertex.x < ChartWidth && vertex.y >= -1 && vertex.y < ChartHeight; }

} // namespace

int LastReadablePoint(const CurveRecord& record)
{
    const ListedCurve* furthest = FurthestDrawn(record);
    return furthest != nullptr ? furthest->plotted : 0;
}

int NearestPoint(const CurveRecord& record, int rasterX)
{
    const ListedCurve* furthest = FurthestDrawn(record);
    if (furthest == nullptr)
        return 0;
    int nearest = 0;
    long long nearestDistance = 0;
    for (int t = 1; t <= furthest->plotted; ++t) {
        // Widened before the subtraction, so that a vertex far outside the raster cannot overflow
        // int.
        const long long distance = std::llabs(static_cast<long long>(furthest->vertices[static_cast<std::size_t>(t - 1)].x) - rasterX);
        if (nearest == 0 || distance < nearestDistance) {
            nearest = t;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void BuildReadout(const CurveRecord& record, int t, TReadout& readout)
{
    assert(t >= 1 && t <= LastReadablePoint(record));
    const auto index = static_cast<std::size_t>(t - 1);
    // The precondition makes plotted at least 1 for some listed curve, so the pointer is not null
    // here.
    readout.cursorX = FurthestDrawn(record)->vertices[index].x;
    readout.markCount = 0;

    std::string& text = readout.text;
    text.assign("t = ");
    AppendNumber(text, record.Newest().table[index].T);
    text += "; t/(t1 + t2) = ";
    AppendNumber(text, record.Newest().table[index].X);
    for (std::size_t i = 0; i < record.ListedCount(); ++i) {
        const ListedCurve& curve = record.Listed(i);
        text += '\n';
        text += CurveColourName(curve.colour);
        text += " (k = ";
        AppendNumber(text, curve.k);
        text += "): U = ";
        // U comes from the table, so a curve whose plot stopped before t still gets its line of
        // text; only its ring is left out.
        AppendNumber(text, curve.table[index].U);
        if (t <= curve.plotted && Shows(curve.vertices[index])) {
            const TPoint vertex = curve.vertices[index];
            // The 2 x 2 pen at vertex (10, 20) covers columns 10-11 and rows 20-21, so its centre
            // is the pixel corner (11, 21).
            readout.marks[readout.markCount++] = {{vertex.x + 1, vertex.y + 1}, curve.colour};
        }
    }
    if (record.EarlierCount() > 0) {
        text += '\n';
        text += EarlierCurvesText(record.EarlierCount());
    }
}

std::string EarlierCurvesText(std::uint64_t count)
{
    // Russian counts: 1, 21, 31 ... take the singular; 2-4, 22-24 ... the paucal; the rest,
    // and 11-14, the genitive plural.
    const std::uint64_t lastTwo = count % 100;
    const std::uint64_t last = count % 10;
    const char* noun = "кривых";
    // 111 gives last 1 but lastTwo 11, so it keeps "кривых"; 122 gives 2 and 22 and takes
    // "кривые".
    if (last == 1 && lastTwo != 11)
        noun = "кривая";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        noun = "кривые";
    return "ещё " + std::to_string(count) + ' ' + noun;
}
