// Where a label's ink lands: the label's size for all of its caption, and its paint where the
// first glyph's ink reaches out to the left of where the text starts, as an underscore's does in
// many outline faces.

#include "platform/controls/win32/Native.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace Win32Backend {

namespace {

// How far the ink of a character reaches out before its origin (leading) and past its advance
// (trailing), in whole pixels; nothing for a face that does not say (a bitmap face never does).
struct Overhangs {
    int leading;
    int trailing;
};

Overhangs OverhangsOf(HDC dc, wchar_t first, wchar_t last)
{
    ABC a{};
    ABC b{};
    if (!GetCharABCWidthsW(dc, first, first, &a) || !GetCharABCWidthsW(dc, last, last, &b))
        return {0, 0};
    return {std::max(-a.abcA, 0), std::max(-b.abcC, 0)};
}

// Paints the caption as the system's label does, moved in by the label's inset: the field
// first, in the brush the form gives the label (none for a transparent one), then the label's
// own paint on a device context whose origin is the inset.
void PaintInset(HWND label, HDC dc, int inset)
{
    RECT client;
    GetClientRect(label, &client);
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    if (brush != nullptr && brush != GetStockObject(HOLLOW_BRUSH)) {
        const RECT stripe{0, 0, inset, client.bottom};
        FillRect(dc, &stripe, brush);
    }
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + inset, origin.y, nullptr);
    DefSubclassProc(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

LRESULT CALLBACK CaptionProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) noexcept
{
    const auto* part = reinterpret_cast<const TControl::Native*>(data);
    switch (message) {
    case WM_PAINT:
        if (part->inset > 0) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintInset(window, dc, part->inset);
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (part->inset > 0) {
            PaintInset(window, reinterpret_cast<HDC>(wParam), part->inset);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, CaptionProcedure, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

// The caption's lines at the label's width, or its longest word's, and for a label that does not
// wrap, the width of the longest line with
// what its glyphs reach out beyond it: the overhang that a bold face made from a regular one adds
// at the right, as the system's own measure of a text leaves it out, and the ink of the first and
// last glyphs outside their advances. Spaces count, so a caption of spaces has a width like any
// other; an empty caption is measured as one space, so that the label keeps the height of a line.
CaptionSize MeasureCaption(HFONT font, std::wstring_view caption, bool wordWrap, int wrapWidth)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    const std::wstring measured = caption.empty() ? std::wstring(L" ") : std::wstring(caption);
    CaptionSize size{{0, 0}, 0};
    if (wordWrap) {
        // A word wider than the label (in a face wider than the layout's) widens it to the word
        // rather than being cut, and the lines are those at that width.
        constexpr UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT | DT_WORDBREAK;
        RECT extent{0, 0, wrapWidth, 0};
        DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &extent, format);
        // Which glyph ends a line is the layout's to say: the most any glyph reaches past its
        // advance counts at the end of the longest.
        int trailing = 0;
        for (const wchar_t character : measured)
            trailing = std::max(trailing, OverhangsOf(dc, character, character).trailing);
        const int width = std::max<int>(wrapWidth, extent.right + trailing);
        if (width > wrapWidth) {
            extent = {0, 0, width, 0};
            DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &extent, format);
        }
        size.size = {width, extent.bottom - extent.top};
    } else {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        int lines = 0;
        for (std::size_t start = 0; start <= measured.size(); ++lines) {
            const std::size_t end = std::min(measured.find(L'\n', start), measured.size());
            SIZE line{0, 0};
            GetTextExtentPoint32W(dc, measured.c_str() + start, static_cast<int>(end - start), &line);
            const Overhangs overhangs = end > start ? OverhangsOf(dc, measured[start], measured[end - 1]) : Overhangs{0, 0};
            size.inset = std::max(size.inset, overhangs.leading);
            size.size.cx = std::max(size.size.cx, line.cx + metrics.tmOverhang + overhangs.trailing);
            start = end + 1;
        }
        size.size.cx += size.inset;
        size.size.cy = lines * metrics.tmHeight;
    }
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}

void KeepCaptionWhole(TControl::Native& label)
{
    SetWindowSubclass(label.window, CaptionProcedure, 0, reinterpret_cast<DWORD_PTR>(&label));
}

} // namespace Win32Backend
