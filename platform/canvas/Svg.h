#pragma once

// An SVG 1.1 document built element by element: a white page, groups moved and clipped, lines,
// rectangles, polylines and texts. Its bytes depend on nothing but the calls: coordinates are
// multiples of half a unit written as "12" or "12.5", colours as "#RRGGBB", and every text is
// escaped for XML, so that a text typed by the user stays text. No toolkit, no font: a text is
// placed where it is told, by its baseline's left end.

#include "platform/canvas/Canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TSvgFont {
    std::string_view family;  // a CSS font-family list
    int pixelSize;
    bool bold = false;
};

class TSvgDocument {
public:
    // One unit a pixel; the page white.
    TSvgDocument(int width, int height);

    // A group whose coordinates start at (left, top) of its parent's, and whose content is
    // clipped to [0, clipWidth) x [0, clipHeight) of its own where those are positive.
    void BeginGroup(int left, int top, int clipWidth = 0, int clipHeight = 0);
    void EndGroup();

    // Coordinates in half units: (x1, y1) is (x1Halves / 2, y1Halves / 2). A dashed line has a
    // dash and a gap of one unit each, starting with a dash at its first end.
    enum class Stroke { Solid, Dashed };
    void Line(int x1Halves, int y1Halves, int x2Halves, int y2Halves, TColor colour, Stroke stroke = Stroke::Solid);
    void Rect(int left, int top, int width, int height, TColor fill);
    // Through the points, in half units, `width` units wide, round at the joins and square at
    // the ends, as a square pen draws it.
    void Polyline(std::span<const TPoint> halves, TColor colour, int width);
    void Text(int left, int baseline, std::string_view text, const TSvgFont& font);

    // The document, closed.
    std::vector<std::uint8_t> Bytes() const;

private:
    std::string m_body;
    int m_width;
    int m_height;
    int m_clips = 0;
    int m_openGroups = 0;
};

// Text for XML's character data and attributes: "&", "<", ">", '"' and "'" as references, and
// what XML 1.0 cannot hold (controls other than tab and line ends, ill-formed UTF-8, U+FFFE and
// U+FFFF) as U+FFFD.
std::string XmlEscape(std::string_view text);
