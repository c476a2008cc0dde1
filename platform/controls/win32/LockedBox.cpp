// A box's text in its place at every resolution, and a locked box: a disabled EDIT whose text is
// painted readably instead of in the system's grey.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Readability.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Win32Backend {

namespace {

// The client edge of a box, above and below its client area, at 96 pixels per inch.
constexpr int EdgeAt96 = 2;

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

// The system's one-line box writes its line at the top of its client area, whatever the box's
// height: at 96 pixels per inch the digits of the layout's box of 21 have 3 rows above them and
// 5 below, and at 168 still 3 above, with 14 below. The client area begins lower instead, by as
// much as puts the digits where they stand at 96 in proportion: the gaps above and below them
// grow with the resolution alike. The strip above the client area is the box's field, painted
// here.
int TextInset(HWND box, int boxHeight, int edge)
{
    const auto* part = reinterpret_cast<const TControl::Native*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    auto* font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    if (part == nullptr || font == nullptr)
        return 0;
    const TForm::Native& form = part->owner.GetNative();
    const InkRows at96 = form.boxInkAt96;
    const int above96 = EdgeAt96 + at96.top;
    const int below96 = part->layout.height - 1 - EdgeAt96 - at96.bottom;
    if (at96.bottom < at96.top || above96 + below96 <= 0)
        return 0;
    const InkRows ink = DigitsInk(font);
    const int free = boxHeight - (ink.bottom - ink.top + 1);
    const int above = static_cast<int>(std::lround(static_cast<double>(free) * above96 / (above96 + below96)));
    const TEXTMETRICW metrics = Metrics(font);
    return std::clamp(above - ink.top - edge, 0, std::max(boxHeight - 2 * edge - static_cast<int>(metrics.tmHeight), 0));
}

// The field's brush, as the box asks its form for it: the static one where the box is disabled.
HBRUSH FieldBrush(HWND box, HDC dc)
{
    const UINT ask = IsWindowEnabled(box) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    auto* brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    return brush != nullptr ? brush : GetSysColorBrush(IsWindowEnabled(box) ? COLOR_WINDOW : COLOR_BTNFACE);
}

// The strip between the edge above and the client area, in the window's own coordinates: the
// edge is as high as it is wide.
void PaintInset(HWND box, HDC dc)
{
    RECT window;
    RECT client;
    GetWindowRect(box, &window);
    GetClientRect(box, &client);
    MapWindowPoints(box, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const LONG edge = client.left - window.left;
    const RECT field{edge, edge, client.right - window.left, client.top - window.top};
    if (field.bottom > field.top)
        FillRect(dc, &field, FieldBrush(box, dc));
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
    case WM_NCCALCSIZE: {
        RECT* proposed = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        const RECT outer = *proposed;
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        proposed->top += TextInset(window, outer.bottom - outer.top, proposed->top - outer.top);
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        HDC dc = GetWindowDC(window);
        PaintInset(window, dc);
        ReleaseDC(window, dc);
        return result;
    }
    case WM_PRINT: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if ((lParam & PRF_NONCLIENT) != 0)
            PaintInset(window, reinterpret_cast<HDC>(wParam));
        return result;
    }
    case WM_NCHITTEST: {
        // The strip is the box's field: a click there puts the caret in it.
        const LRESULT hit = DefSubclassProc(window, message, wParam, lParam);
        return hit == HTNOWHERE || hit == HTBORDER ? HTCLIENT : hit;
    }
    case WM_SETFONT: {
        // A new font has another line's height: the client area is measured again.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return result;
    }
    case WM_ENABLE:
        // The strip takes the field's colour of the box's state.
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        break;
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

TEXTMETRICW Metrics(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return metrics;
}

// What a box holds is a number: its digits drawn black on white, and the rows with any ink.
InkRows DigitsInk(HFONT font)
{
    static constexpr wchar_t Digits[] = L"0123456789";
    constexpr int Length = static_cast<int>(std::size(Digits)) - 1;
    InkRows rows;
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr || font == nullptr)
        return rows;
    HGDIOBJ previousFont = SelectObject(memory, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(memory, &metrics);
    SIZE extent{};
    GetTextExtentPoint32W(memory, Digits, Length, &extent);
    const int width = std::max<int>(extent.cx, 1) + 2 * static_cast<int>(metrics.tmHeight);
    const int height = std::max<int>(metrics.tmHeight, 1);
    const BITMAPINFO info = DibInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
        RECT all{0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        TextOutW(memory, metrics.tmHeight, 0, Digits, Length);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((pixels[y * width + x] & 0xFFFFFFu) != 0xFFFFFFu) {
                    if (rows.bottom < rows.top)
                        rows.top = y;
                    rows.bottom = y;
                    break;
                }
        SelectObject(memory, previousBitmap);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    SelectObject(memory, previousFont);
    DeleteDC(memory);
    return rows;
}

void PaintLockedTextReadably(HWND box)
{
    SetWindowSubclass(box, LockedBoxProcedure, 0, 0);
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace Win32Backend
