#include "platform/controls/win32/Text.h"

#include "platform/numeric/Utf8.h"

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::wstring ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        char32_t codePoint = Utf8::Decode(text, position);
        if (codePoint == Utf8::Invalid)
            codePoint = ReplacementCharacter;
        if (codePoint < 0x10000) {
            out += static_cast<wchar_t>(codePoint);
        } else {
            codePoint -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            out += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return out;
}

std::string FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t high = static_cast<char32_t>(unit) - 0xD800;
            const char32_t low = static_cast<char32_t>(text[i + 1]) - 0xDC00;
            Utf8::Append(out, 0x10000 + (high << 10) + low);
            ++i;
        } else {
            // A lone surrogate is no scalar value, and Append writes U+FFFD for it.
            Utf8::Append(out, static_cast<char32_t>(unit));
        }
    }
    return out;
}
