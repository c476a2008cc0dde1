#pragma once

// The one crossing between the program's texts and the Win32 API's: UTF-8 std::string on our
// side, UTF-16 on the system's. Ill-formed text on either side arrives on the other as U+FFFD,
// the replacement character: each byte of ill-formed UTF-8, and a lone UTF-16 surrogate, which
// an edit box holds when one is typed or pasted by itself. The same rules as the Qt edition's
// (Utf8::FromUtf16 and Utf8::ToUtf16 do it for both).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

std::wstring ToWide(std::string_view text);
std::string FromWide(std::wstring_view text);

// The text a window holds (a control's caption or contents, a window's title), whole.
std::wstring ReadWindowText(HWND window);
