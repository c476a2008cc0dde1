/*
 * Writes an SVG document as text: each call appends its element to m_body, and call order is
 * painting order, so the constructor's white rectangle lies beneath everything else. Bytes adds
 * the head and the closing tag around a copy, leaving the document as it was. Groups have to be
 * balanced by then, since BeginGroup opens two nested elements that one EndGroup closes. Caller's
 * strings pass through XmlEscape, which splits them into characters with Sequence.
 */
#include "platform/canvas/Svg.h"

#include <cassert>
#include <cstdio>

namespace {

// Works in integers alone, so no floating-point formatting or locale can alter the digits.
// Division truncates towards zero, so the quotient carries the sign: 25 gives "12" and ".5", -3
// gives "-1" and ".5".
std::string Halves(int halves)
{
    std::string text = std::to_string(halves / 2);
    if (halves % 2 != 0) {
        // -1 halves is "-0.5": the quotient's zero has no sign of its own.
        if (halves < 0 && halves / 2 == 0)
            text = "-0";
        text += ".5";
    }
    return text;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point, or 0 where the bytes
// there are no such sequence (overlong, a surrogate, beyond U+10FFFF, cut short).
std::size_t Sequence(std::string_view text, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // The lead byte alone decides the length. A continuation byte (0x80 to 0xBF) cannot start a
    // sequence, so it gets 0, as does 0xF8 and above.
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The shifted mask keeps the lead's payload bits, 0x0F for three bytes. E2 82 AC starts as
    // 0x2, becomes 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // Set only on success, so after a failure the caller's variable keeps its earlier value.
    codePoint = value;
    return length;
}

std::string Colour(TColor colour)
{
    // Exactly "#", six digits and the terminating null; the mask below keeps the number within six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

} // namespace

TSvgDocument::TSvgDocument(int width, int height)
    : m_width(width)
    , m_height(height)
{
    Rect(0, 0, width, height, clWhite);
}

void TSvgDocument::BeginGroup(int left, int top, int clipWidth, int clipHeight)
{
    ++m_openGroups;
    std::string clip;
    // Without a positive width and height the outer element is still written, only bare, so that
    // EndGroup's two closing tags match.
    if (clipWidth > 0 && clipHeight > 0) {
        // The counter never goes back, so each clip has an id of its own within the document, even
        // after its group has ended.
        const std::string id = "clip" + std::to_string(++m_clips);
        m_body += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) +
                  "\" width=\"" + std::to_string(clipWidth) + "\" height=\"" + std::to_string(clipHeight) + "\"/></clipPath>\n";
        clip = " clip-path=\"url(#" + id + ")\"";
    }
    // The clip is in the parent's coordinates, so it wraps the moved group.
    m_body += "<g" + clip + "><g transform=\"translate(" + std::to_string(left) + ' ' + std::to_string(top) + ")\">\n";
}

void TSvgDocument::EndGroup()
{
    assert(m_openGroups > 0);
    --m_openGroups;
    m_body += "</g></g>\n";
}

void TSvgDocument::Line(int x1Halves, int y1Halves, int x2Halves, int y2Halves, TColor colour, Stroke stroke)
{
    m_body += "<line x1=\"" + Halves(x1Halves) + "\" y1=\"" + Halves(y1Halves) + "\" x2=\"" + Halves(x2Halves) + "\" y2=\"" +
              Halves(y2Halves) + "\" stroke=\"" + Colour(colour) + "\"";
    if (stroke == Stroke::Dashed)
        m_body += " stroke-dasharray=\"1 1\"";
    m_body += "/>\n";
}

void TSvgDocument::Rect(int left, int top, int width, int height, TColor fill)
{
    m_body += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" + std::to_string(width) +
              "\" height=\"" + std::to_string(height) + "\" fill=\"" + Colour(fill) + "\"/>\n";
}

void TSvgDocument::Polyline(std::span<const TPoint> halves, TColor colour, int width)
{
    m_body += "<polyline fill=\"none\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" + std::to_string(width) +
              "\" stroke-linejoin=\"round\" stroke-linecap=\"square\" points=\"";
    for (std::size_t i = 0; i < halves.size(); ++i) {
        if (i > 0)
            m_body += ' ';
        m_body += Halves(halves[i].x) + ',' + Halves(halves[i].y);
    }
    m_body += "\"/>\n";
}

void TSvgDocument::Text(int left, int baseline, std::string_view text, const TSvgFont& font)
{
    // The family is escaped too: a CSS list may hold quoted names, and a bare quote would end the
    // attribute.
    m_body += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(baseline) + "\" font-family=\"" +
              XmlEscape(font.family) + "\" font-size=\"" + std::to_string(font.pixelSize) + "\"";
    if (font.bold)
        m_body += " font-weight=\"bold\"";
    m_body += '>' + XmlEscape(text) + "</text>\n";
}

std::vector<std::uint8_t> TSvgDocument::Bytes() const
{
    // A group still open would leave its tags unclosed and the XML ill-formed.
    assert(m_openGroups == 0);
    const std::string size = "width=\"" + std::to_string(m_width) + "\" height=\"" + std::to_string(m_height) + "\" viewBox=\"0 0 " +
                             std::to_string(m_width) + ' ' + std::to_string(m_height) + "\"";
    // Spaces stay as they are in texts: a caption's runs of them are part of it.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" " +
                             size + " xml:space=\"preserve\" shape-rendering=\"crispEdges\">\n";
    const std::string whole = head + m_body + "</svg>\n";
    return {whole.begin(), whole.end()};
}

std::string XmlEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        char32_t c = 0;
        const std::size_t length = Sequence(text, position, c);
        // An ill-formed sequence uses up one byte, so the loop always advances and picks up at the
        // next valid character: E2 82 41 gives two replacement characters and then "A".
        const std::string_view bytes = text.substr(position, length == 0 ? 1 : length);
        position += bytes.size();
        // For ill-formed bytes c is still 0 and matches no case. Each continue belongs to the for
        // loop, skipping the append below.
        switch (c) {
        case U'&': escaped += "&amp;"; continue;
        case U'<': escaped += "&lt;"; continue;
        case U'>': escaped += "&gt;"; continue;
        case U'"': escaped += "&quot;"; continue;
        case U'\'': escaped += "&apos;"; continue;
        default: break;
        }
        const bool allowed = length != 0 && (c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF));
        escaped += allowed ? bytes : std::string_view("\xEF\xBF\xBD");
    }
    return escaped;
}
