// What a screen reader is told of a control, and how much room its text takes as the control
// lays it out: read from the system where it can be read back, from what the backend told it
// otherwise.

#include "platform/controls/Automation.h"
#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdint>

namespace Automation {

namespace {

// A text property of the system's own accessible object of the window's client area: what a
// screen reader hears where the program told it nothing. Empty where there is none to read.
template <typename Getter>
std::string SystemsAccessibleText(HWND window, Getter get)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))
        || object == nullptr)
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::string read;
    if (SUCCEEDED(get(*object, self, &text)) && text != nullptr)
        read = FromWide(std::wstring_view(text, SysStringLen(text)));
    SysFreeString(text);
    object->Release();
    return read;
}

} // namespace

// Wine's annotation service takes nothing and its objects consult none, so what the program
// annotated is read from what it told; the rest is read from the system's own objects. Whether
// the control is passed over is the program's decision too: a session's window is never on the
// screen, and the system's objects call every control of it invisible.
AccessibleView Accessible(const TControl& control)
{
    const TControl::Native& part = control.GetNative();
    AccessibleView view;
    view.announced = !part.unannounced;
    view.name = !part.toldName.empty() ? part.toldName
                                       : SystemsAccessibleText(part.window, [](IAccessible& object, VARIANT child, BSTR* text) {
                                             return object.get_accName(child, text);
                                         });
    view.description = !part.toldDescription.empty()
                           ? part.toldDescription
                           : SystemsAccessibleText(part.window, [](IAccessible& object, VARIANT child, BSTR* text) {
                                 return object.get_accDescription(child, text);
                             });
    // The system's own object of a window of the program's class has no value of its own.
    view.value = part.toldValue;
    return view;
}

namespace {

// How the system's STATIC control draws its caption, by its style (left-aligned kinds only,
// which are all a label is).
UINT StaticFormat(HWND label)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(label, GWL_STYLE));
    UINT format = DT_LEFT | DT_EXPANDTABS;
    if ((style & SS_TYPEMASK) == SS_LEFT)
        format |= DT_WORDBREAK;
    if ((style & SS_NOPREFIX) != 0)
        format |= DT_NOPREFIX;
    return format;
}

struct Ink {
    int width;
    int height;
};

// The device pixels that `text` paints in `font`, laid out as `format` says in a box `width`
// pixels wide (unbounded where it is 0) whose text starts `inset` pixels in, from the box's
// top-left: the ink's extent to the right and down, plus what it reaches out to the left or
// above, since that is cut as well. Drawn unclipped, black on white, into a bitmap with room
// around the layout for what glyphs paint beyond their advances.
Ink InkExtent(const std::wstring& text, HFONT font, UINT format, int width, int inset)
{
    if (text.empty())
        return {0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, font);
    constexpr int Unbounded = 1 << 20;
    RECT layout{0, 0, width > 0 ? width : Unbounded, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &layout, format | DT_CALCRECT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int margin = metrics.tmHeight;
    const int bitmapWidth = std::max<int>(layout.right, width) + inset + 2 * margin;
    const int bitmapHeight = static_cast<int>(layout.bottom) + 2 * margin;

    const BITMAPINFO info = Win32Backend::DibInfo(bitmapWidth, bitmapHeight);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Ink ink{0, 0};
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        const RECT all{0, 0, bitmapWidth, bitmapHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        RECT box{margin + inset, margin, margin + inset + (width > 0 ? width : static_cast<int>(layout.right)),
                 margin + static_cast<int>(layout.bottom)};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOCLIP);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        int left = bitmapWidth, top = bitmapHeight, right = -1, bottom = -1;
        for (int y = 0; y < bitmapHeight; ++y) {
            for (int x = 0; x < bitmapWidth; ++x) {
                if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmapWidth) + static_cast<std::size_t>(x)] & 0xFFFFFFu)
                    == 0xFFFFFFu)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= 0)
            ink = {std::max(right + 1 - margin, 0) + std::max(margin - left, 0),
                   std::max(bottom + 1 - margin, 0) + std::max(margin - top, 0)};
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(dc, previousFont);
    DeleteDC(dc);
    return ink;
}

} // namespace

// The text's ink as the control paints it: a label's lines at its own width when it wraps (the
// STATIC's own format), every line whole otherwise, from where the label starts its text; a button's caption on one line in the room
// inside its raised frame, whose edges are the system's.
TextExtent MeasureText(const TControl& control)
{
    const TControl::Native& part = control.GetNative();
    RECT shown;
    GetWindowRect(part.window, &shown);
    RECT client;
    GetClientRect(part.window, &client);
    const int width = shown.right - shown.left;
    const int height = shown.bottom - shown.top;
    const std::wstring text = ReadWindowText(part.window);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(part.window, WM_GETFONT, 0, 0));
    if (part.kind == TControlKind::Button) {
        const int edgeX = GetSystemMetrics(SM_CXEDGE);
        const int edgeY = GetSystemMetrics(SM_CYEDGE);
        const Ink ink = InkExtent(text, font, DT_LEFT | DT_TOP | DT_SINGLELINE, 0, 0);
        return {width, height, ink.width + (width - client.right) + 2 * edgeX, ink.height + (height - client.bottom) + 2 * edgeY};
    }
    const UINT format = StaticFormat(part.window);
    // The label's own paint moves its caption in where a glyph reaches out to the left (Ink.cpp).
    const Ink ink = InkExtent(text, font, format, (format & DT_WORDBREAK) != 0 ? static_cast<int>(client.right) : 0, part.inset);
    return {width, height, ink.width + (width - client.right), ink.height + (height - client.bottom)};
}

} // namespace Automation
