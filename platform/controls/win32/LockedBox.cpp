// A locked box: a disabled EDIT whose text is painted readably instead of in the system's grey.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Readability.h"

#include <commctrl.h>

namespace Win32Backend {

namespace {

// The locked text's colour for the field (Readability.h), between COLORREF's 0x00BBGGRR and the
// raster's 0xRRGGBB.
COLORREF ReadableLockedText(COLORREF field)
{
    const TColor grey = ::ReadableLockedText(TColor{GetRValue(field)} << 16 | TColor{GetGValue(field)} << 8 | GetBValue(field));
    return RGB(grey >> 16, (grey >> 8) & 0xFF, grey & 0xFF);
}

// The colour of the field the box paints its text on: the brush its form gives it, as the box
// itself asks for one when it is disabled.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH logical{};
    if (brush != nullptr && GetObjectW(brush, sizeof logical, &logical) == sizeof logical && logical.lbStyle == BS_SOLID)
        return logical.lbColor;
    return GetSysColor(COLOR_BTNFACE);
}

// The text as the system's box lays it out: in its font, from where it puts the first character
// (further left when it has scrolled a long text), clipped to its formatting rectangle.
void PaintLockedBox(HWND box, HDC dc)
{
    RECT client;
    GetClientRect(box, &client);
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(box), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    if (brush == nullptr)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    const std::wstring text = ReadWindowText(box);
    if (text.empty())
        return;
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SetTextColor(dc, ReadableLockedText(BrushColour(brush)));
    SetBkMode(dc, TRANSPARENT);
    RECT format = client;
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto first = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, 0, 0));
    const int x = first == 0xFFFFFFFFu ? format.left : static_cast<short>(LOWORD(first));
    const int y = first == 0xFFFFFFFFu ? format.top : static_cast<short>(HIWORD(first));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &format, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, previous);
}

// A disabled box draws its text in the system's grey text colour, whatever colours its form
// gives it: under Wine #A6A6A6 on #F5F5F5, 2.3 : 1, too faint to read which t1 and t2 are in use.
// A read-only box could take other colours, but it takes the focus by a click and shows a
// caret, and a screen reader hears it as available. So a locked box stays a disabled window,
// which is what keeps it locked (no focus by click or Tab, no typing, no mouse input, and
// "unavailable" for a screen reader), and only its text is painted here instead: in the field,
// the font and the place the system's box uses, in a grey that reads.
LRESULT CALLBACK LockedBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    switch (message) {
    case WM_PAINT:
        if (!IsWindowEnabled(window)) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintLockedBox(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        // A picture of the window (TForm::Snapshot of a window off the screen) shows it the same.
        if (!IsWindowEnabled(window)) {
            PaintLockedBox(window, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, LockedBoxProcedure, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void PaintLockedTextReadably(HWND box) { SetWindowSubclass(box, LockedBoxProcedure, 0, 0); }

} // namespace Win32Backend
