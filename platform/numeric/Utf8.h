#pragma once

// The little UTF-8 the conversions and their callers need. Qt-free on purpose.

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// Appends the encoding of a Unicode scalar value; anything else (a surrogate, a value beyond
// U+10FFFF) is appended as U+FFFD, the replacement character.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

inline constexpr char32_t Invalid = 0xFFFFFFFF;

// Decodes the code point that starts at `position` and advances past it. Ill-formed input
// (a stray continuation byte, an overlong form, a surrogate, a truncated sequence) decodes to
// Invalid and advances one byte. Precondition: position < text.size().
char32_t Decode(std::string_view text, std::size_t& position) noexcept;

// Texts of UTF-16 code units, as the toolkits that keep their texts so hand them over: Unit is
// char16_t, or wchar_t where that is 16 bits wide (Windows). A surrogate pair is one code point;
// what is ill-formed on either side arrives on the other as U+FFFD: each byte of ill-formed
// UTF-8, and each lone surrogate (which a text box holds when one is typed or pasted by itself).
template <typename Unit>
std::string FromUtf16(std::basic_string_view<Unit> text)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            Append(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else {
            // A lone surrogate is no scalar value, and Append writes U+FFFD for it.
            Append(out, unit);
        }
    }
    return out;
}

template <typename Unit>
std::basic_string<Unit> ToUtf16(std::string_view text)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    std::basic_string<Unit> out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        char32_t codePoint = Decode(text, position);
        if (codePoint == Invalid)
            codePoint = 0xFFFD;
        if (codePoint < 0x10000) {
            out += static_cast<Unit>(codePoint);
        } else {
            codePoint -= 0x10000;
            out += static_cast<Unit>(0xD800 + (codePoint >> 10));
            out += static_cast<Unit>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return out;
}

} // namespace Utf8
