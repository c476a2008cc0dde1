#include "platform/controls/win32/Text.h"

#include "platform/numeric/Utf8.h"

#include <algorithm>

std::wstring ToWide(std::string_view text) { return Utf8::ToUtf16<wchar_t>(text); }

std::string FromWide(std::wstring_view text) { return Utf8::FromUtf16(text); }

std::wstring ReadWindowText(HWND window)
{
    // The length may be larger than the text (the system allows that of a text it converts),
    // never smaller; what was copied decides.
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}
