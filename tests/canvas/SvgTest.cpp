/*
 * Checks the SVG writer's output byte for byte: first the escaping of text, then a small document
 * with a clipped group, a line, a polyline and a text. The document is compared as a whole, so a
 * changed attribute, space or line break fails the test.
 */
#include "platform/canvas/Svg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// What a user types stays text: markup, quotes and what XML cannot hold.
TEST(XmlEscape, LeavesNoMarkupAndNothingXmlCannotHold)
{
    struct Row {
        const char* name;
        std::string text;
        const char* escaped;
    };
    // Each byte of ill-formed UTF-8 gives its own U+FFFD, so E2 82 gives two. U+FFFE and the
    // control character are well-formed and give one for the whole code point. The literals are
    // split before "b" because a hex escape would take it as another digit.
    const Row rows[] = {
        {"plain text and Cyrillic", "чёрная: k = 0,5", "чёрная: k = 0,5"},
        {"markup", "<script>alert('x')</script>", "&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;"},
        {"an attribute's end", "a\" onload=\"x", "a&quot; onload=&quot;x"},
        {"an entity", "&amp; &#0;", "&amp;amp; &amp;#0;"},
        {"a control character", std::string("a\x01" "b", 3), "a\xEF\xBF\xBD" "b"},
        {"a tab stays", "a\tb", "a\tb"},
        {"a stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lead byte no UTF-8 has", "\xF8\x88\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut short", "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"U+FFFE", "\xEF\xBF\xBE", "\xEF\xBF\xBD"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(XmlEscape(row.text), row.escaped) << row.name;
}

// Half units as "0.5", "-0.5", "-1.5"; whole ones without a point.
TEST(TSvgDocument, WritesHalfUnitsAndClosesWhatItOpens)
{
    TSvgDocument svg(3, 2);
    // Takes left, top, width and height in whole units; coordinates inside the group count from
    // its corner.
    svg.BeginGroup(1, 1, 2, 1);
    // In half units -1 must become -0.5; integer division would give 0 and lose the sign.
    svg.Line(-1, -3, 4, 1, 0x808080, TSvgDocument::Stroke::Dashed);
    svg.Polyline(std::vector<TPoint>{{2, 402}, {-1, 0}}, 0x008000, 2);
    svg.EndGroup();
    // Text is placed in whole units: y = 10 stays 10. Its content is escaped.
    svg.Text(0, 10, "<b>", {"A B", 11, true});
    EXPECT_EQ(Text(svg.Bytes()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"3\" height=\"2\" viewBox=\"0 0 3 2\" "
              "xml:space=\"preserve\" shape-rendering=\"crispEdges\">\n"
              "<rect x=\"0\" y=\"0\" width=\"3\" height=\"2\" fill=\"#FFFFFF\"/>\n"
              "<clipPath id=\"clip1\"><rect x=\"1\" y=\"1\" width=\"2\" height=\"1\"/></clipPath>\n"
              "<g clip-path=\"url(#clip1)\"><g transform=\"translate(1 1)\">\n"
              "<line x1=\"-0.5\" y1=\"-1.5\" x2=\"2\" y2=\"0.5\" stroke=\"#808080\" stroke-dasharray=\"1 1\"/>\n"
              "<polyline fill=\"none\" stroke=\"#008000\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"square\" points=\"1,201 -0.5,0\"/>\n"
              "</g></g>\n"
              "<text x=\"0\" y=\"10\" font-family=\"A B\" font-size=\"11\" font-weight=\"bold\">&lt;b&gt;</text>\n"
              "</svg>\n");
}

} // namespace
