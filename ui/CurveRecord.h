#pragma once

// The curves the chart can tell apart: the last three whose calculation succeeded since the
// last clear, each with its colour, its k, its whole table and the vertices its plot joined (a
// plot may stop part-way; the table is whole all the same), and how many curves came before
// them. A fourth curve takes the first one's colour, so older curves stay in the raster but can
// no longer be named. The readout, the copied table and the chart's description read this one
// record. It keeps its tables in place, allocated once with the window.

#include "model/Curve.h"
#include "platform/canvas/Canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One curve the record lists.
struct ListedCurve {
    TColor colour;
    double k;
    std::array<CurvePoint, CurvePointCount> table;
    // Where PlotCurve put each point; only the first `plotted` were reached.
    std::array<TPoint, CurvePointCount> vertices;
    int plotted;
};

// What a calculation read from the boxes: the numbers, and t1 and t2 as the boxes show them.
struct CurveInputs {
    double k;
    double t1;
    double t2;
    std::string_view t1Text;
    std::string_view t2Text;
};

class CurveRecord {
public:
    static constexpr std::size_t Capacity = 3;

    // Forgets every curve, as a clear does.
    void Clear() noexcept;
    // A curve whose calculation succeeded, drawn in `colour`: its table as the calculation left
    // it. Every curve since the clear has the same t1 and t2, since a calculation locks them.
    void Add(TColor colour, const CurveInputs& inputs, std::span<const CurvePoint, CurvePointCount> table);

    // Curves since the clear; how many of them are listed (the last ones, at most Capacity);
    // how many came before those.
    std::uint64_t Count() const noexcept { return m_count; }
    std::size_t ListedCount() const noexcept;
    std::uint64_t EarlierCount() const noexcept { return m_count - ListedCount(); }
    bool Empty() const noexcept { return m_count == 0; }

    // The listed curve `index`, oldest first. Precondition: index < ListedCount().
    const ListedCurve& Listed(std::size_t index) const noexcept;
    // The last one drawn. Precondition: not Empty().
    const ListedCurve& Newest() const noexcept { return Listed(ListedCount() - 1); }

    double T1() const noexcept { return m_t1; }
    double T2() const noexcept { return m_t2; }
    const std::string& T1Text() const noexcept { return m_t1Text; }
    const std::string& T2Text() const noexcept { return m_t2Text; }

private:
    std::array<ListedCurve, Capacity> m_ring{};  // the newest at (m_count - 1) % Capacity
    std::uint64_t m_count = 0;
    double m_t1 = 0;
    double m_t2 = 0;
    std::string m_t1Text;
    std::string m_t2Text;
};

// The name of a curve's colour in words, feminine as "кривая" is: "чёрная", "зелёная",
// "красная", or capitalised to start a sentence. Red and green look alike to many people, so
// the colour is said as well as shown.
// Precondition: one of the curves' colours (clBlack, clGreen, clRed).
enum class NameCase { Lower, Capitalised };
std::string_view CurveColourName(TColor colour, NameCase nameCase = NameCase::Lower);
