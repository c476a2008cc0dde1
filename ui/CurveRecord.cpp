/*
 * Keeps the newest curves in a ring driven by one running count, m_count, which picks the slot Add
 * overwrites and tells which slots Listed may return. CurveColourName is separate and holds no
 * state.
 */
#include "ui/CurveRecord.h"

#include "chart/Chart.h"

#include <algorithm>
#include <cassert>

void CurveRecord::Clear() noexcept
{
    // The slots keep their old contents, which a count of 0 puts out of reach.
    m_count = 0;
}

void CurveRecord::Add(TColor colour, const CurveInputs& inputs, std::span<const CurvePoint, CurvePointCount> table)
{
    ListedCurve& curve = m_ring[m_count % Capacity];
    curve.colour = colour;
    curve.k = inputs.k;
    std::copy(table.begin(), table.end(), curve.table.begin());
    curve.plotted = CurveVertices(curve.table, curve.vertices);
    ++m_count;
    m_t1 = inputs.t1;
    m_t2 = inputs.t2;
    // The same texts every time until a clear: assigned in place, they allocate only once.
    m_t1Text.assign(inputs.t1Text);
    m_t2Text.assign(inputs.t2Text);
}

std::size_t CurveRecord::ListedCount() const noexcept
{
    return static_cast<std::size_t>(std::min<std::uint64_t>(m_count, Capacity));
}

const ListedCurve& CurveRecord::Listed(std::size_t index) const noexcept
{
    assert(index < ListedCount());
    // After five curves, three are listed: index 0 gives (5 - 3 + 0) % 3 = slot 2, the oldest, and
    // index 2 gives slot 1, the newest.
    return m_ring[(m_count - ListedCount() + index) % Capacity];
}

std::string_view CurveColourName(TColor colour, NameCase nameCase)
{
    const bool capitalised = nameCase == NameCase::Capitalised;
    switch (colour) {
    case clBlack: return capitalised ? "Чёрная" : "чёрная";
    case clGreen: return capitalised ? "Зелёная" : "зелёная";
    case clRed: return capitalised ? "Красная" : "красная";
    default: break;
    }
    assert(false && "a curve colour without a name");
    return capitalised ? "Цветная" : "цветная";
}
