/*
 * Turns code points into UTF-8 bytes and back, keeping nothing between calls. Append does the
 * writing, and Encode is Append on an empty string. Decode reads one sequence at the caller's
 * position and moves on by at least one byte whatever it finds, so a loop over a text reaches its
 * end. Both directions share one test for scalar values, so neither writes nor returns a
 * surrogate.
 */
#include "Utf8.h"

namespace Utf8 {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

} // namespace

void Append(std::string& out, char32_t c)
{
    if (!IsScalarValue(c))
        c = ReplacementCharacter;
    auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

std::string Encode(char32_t codePoint)
{
    std::string out;
    Append(out, codePoint);
    return out;
}

char32_t Decode(std::string_view text, std::size_t& position) noexcept
{
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    // The length the lead byte announces, and the smallest value that needs that length, so that
    // overlong forms are refused.
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        ++position;
        return Invalid;
    }
    // Position is below the size, so the subtraction cannot wrap. A final 0xE2 has 1 byte left of
    // 3 and is refused before the loop reads past the end.
    if (text.size() - position < length) {
        ++position;
        return Invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return Invalid;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // 0xC0 0x80 gives 0, below the minimum 0x80.
    if (value < minimum || !IsScalarValue(value)) {
        ++position;
        return Invalid;
    }
    position += length;
    return value;
}

} // namespace Utf8
