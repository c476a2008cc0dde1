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

} // namespace Utf8
