// The chart's readout on the Win32 API: the cursor and the rings painted over the raster in the
// picture's own paint, enlarged as the raster is, and the box of its lines, a window of the form
// standing above the controls, which the pointer passes through to the picture below.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <algorithm>
#include <cmath>

namespace Win32Backend {

namespace {

// The cursor is a column of this blue: none of the curves' colours nor the grid's.
constexpr TColor CursorColour = 0x1F5FBF;
// A ring's radius to the middle of its line, and the line's width, in the raster's pixels: wide
// enough to be seen round a 2 pixel curve, and within the gap that keeps the box off it.
constexpr double MarkRadius = 3.5;
constexpr double MarkLineWidth = 1.5;
// Inside the box's frame, around its lines, and the frame itself, in the layout's pixels.
constexpr int BoxPadding = 4;
constexpr int BoxFrame = 1;

COLORREF ColourRef(TColor colour) { return RGB((colour >> 16) & 0xFFu, (colour >> 8) & 0xFFu, colour & 0xFFu); }

// The first of the window's pixels that show raster column (or row) `index`, of `raster` shown
// as `shown`: the nearest-pixel enlargement gives pixel p the raster's floor(p * raster / shown).
int FirstShown(int index, int raster, int shown) { return (index * shown + raster - 1) / raster; }

const TRaster& RasterOf(const TControl::Native& picture) { return static_cast<const TImage*>(picture.control)->Raster(); }

struct BoxLayout {
    SIZE size;     // the whole box, frame included, in device pixels
    int frame;     // the frame's width
    int inset;     // from the box's edge to its text
};

BoxLayout MeasureBox(HWND box, HFONT font, int dpi)
{
    const std::wstring text = ReadWindowText(box);
    HDC dc = GetDC(box);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT lines{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &lines, DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_TOP);
    SelectObject(dc, previous);
    ReleaseDC(box, dc);
    // Whole pixels, as the system draws its own frames: one below 200 %, two there.
    const int frame = std::max(1, BoxFrame * dpi / LayoutDpi);
    const int inset = frame + Scaled(BoxPadding, dpi);
    return {{lines.right + 2 * inset, lines.bottom + 2 * inset}, frame, inset};
}

HFONT BoxFont(const TControl::Native& picture) { return picture.owner.GetNative().fonts.regular; }

void PaintBox(HWND box, HDC dc)
{
    const auto* picture = reinterpret_cast<const TControl::Native*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    if (picture == nullptr)
        return;
    const int dpi = picture->owner.GetNative().dpi;
    const BoxLayout layout = MeasureBox(box, BoxFont(*picture), dpi);
    RECT client;
    GetClientRect(box, &client);
    // The tooltips' colours, as the system has them.
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    for (int i = 0; i < layout.frame; ++i) {
        const RECT edge{client.left + i, client.top + i, client.right - i, client.bottom - i};
        FrameRect(dc, &edge, frame);
    }
    DeleteObject(frame);
    const std::wstring text = ReadWindowText(box);
    HGDIOBJ previous = SelectObject(dc, BoxFont(*picture));
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT lines{client.left + layout.inset, client.top + layout.inset, client.right - layout.inset, client.bottom - layout.inset};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &lines, DT_NOPREFIX | DT_LEFT | DT_TOP);
    SelectObject(dc, previous);
}

HWND NewReadoutBox(TControl::Native& picture)
{
    const TForm::Native& form = picture.owner.GetNative();
    HWND box = CreateWindowExW(0, ReadoutBoxClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, form.window, nullptr,
                               Instance(), nullptr);
    if (box == nullptr)
        throw Exception("Error creating window");
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&picture));
    AnnotateUnread(box);
    return box;
}

void InvalidatePicture(TControl::Native& picture)
{
    if (!picture.paintPending) {
        picture.paintPending = true;
        InvalidateRect(picture.window, nullptr, FALSE);
    }
}

} // namespace

TPoint RasterPixel(const TControl::Native& picture, POINT shown)
{
    const TRaster& raster = RasterOf(picture);
    RECT client;
    GetClientRect(picture.window, &client);
    const int width = std::max<int>(client.right, 1);
    const int height = std::max<int>(client.bottom, 1);
    return {std::clamp(static_cast<int>(shown.x) * raster.Width() / width, 0, raster.Width() - 1),
            std::clamp(static_cast<int>(shown.y) * raster.Height() / height, 0, raster.Height() - 1)};
}

POINT ShownPixel(const TControl::Native& picture, TPoint raster)
{
    const TRaster& shown = RasterOf(picture);
    RECT client;
    GetClientRect(picture.window, &client);
    const auto middle = [](int index, int rasterSize, int shownSize) {
        const int first = FirstShown(index, rasterSize, shownSize);
        const int next = std::max(FirstShown(index + 1, rasterSize, shownSize), first + 1);
        return (first + next - 1) / 2;
    };
    return {middle(raster.x, shown.Width(), client.right), middle(raster.y, shown.Height(), client.bottom)};
}

// Over the raster already painted, at its enlargement: the cursor over every window pixel that
// shows the cursor's raster column, and each ring as GDI draws an ellipse, its line inside the
// bounds, which are round the mark's pixel edge where the enlargement puts that edge.
void PaintReadout(const TControl::Native& picture, HDC dc, SIZE shown)
{
    if (!picture.readoutShown)
        return;
    const TRaster& raster = RasterOf(picture);
    const TReadout& readout = picture.readout;
    const int left = FirstShown(readout.cursorX, raster.Width(), shown.cx);
    const int right = std::max(FirstShown(readout.cursorX + 1, raster.Width(), shown.cx), left + 1);
    HBRUSH cursor = CreateSolidBrush(ColourRef(CursorColour));
    const RECT column{left, 0, right, shown.cy};
    FillRect(dc, &column, cursor);
    DeleteObject(cursor);

    const double scale = static_cast<double>(shown.cx) / raster.Width();
    const int outer = static_cast<int>(std::lround((MarkRadius + MarkLineWidth / 2) * scale));
    const int line = std::max(1, static_cast<int>(std::lround(MarkLineWidth * scale)));
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (std::size_t i = 0; i < readout.markCount; ++i) {
        const TReadoutMark& mark = readout.marks[i];
        HPEN pen = CreatePen(PS_INSIDEFRAME, line, ColourRef(mark.colour));
        HGDIOBJ previousPen = SelectObject(dc, pen);
        const int x = FirstShown(mark.centre.x, raster.Width(), shown.cx);
        const int y = FirstShown(mark.centre.y, raster.Height(), shown.cy);
        Ellipse(dc, x - outer, y - outer, x + outer, y + outer);
        SelectObject(dc, previousPen);
        DeleteObject(pen);
    }
    SelectObject(dc, previousBrush);
}

// In the layout's pixels, where the form's controls are placed, then at the form's resolution:
// the box's own size is the font's at that resolution, and it stays inside the client area.
void PlaceReadoutBox(TControl::Native& picture)
{
    if (picture.readoutBox == nullptr || !picture.readoutShown)
        return;
    const TForm::Native& form = picture.owner.GetNative();
    const BoxLayout layout = MeasureBox(picture.readoutBox, BoxFont(picture), form.dpi);
    const auto inLayout = [&form](LONG device) { return static_cast<int>((device * LayoutDpi + form.dpi - 1) / form.dpi); };
    const TBounds place = ReadoutBoxBounds(picture.layout, picture.readout.cursorX, inLayout(layout.size.cx),
                                           inLayout(layout.size.cy), form.clientWidth, form.clientHeight);
    const int clientWidth = Scaled(form.clientWidth, form.dpi);
    const int clientHeight = Scaled(form.clientHeight, form.dpi);
    const int left = std::clamp(Scaled(place.left, form.dpi), 0, std::max(0, clientWidth - static_cast<int>(layout.size.cx)));
    const int top = std::clamp(Scaled(place.top, form.dpi), 0, std::max(0, clientHeight - static_cast<int>(layout.size.cy)));
    // Above every control, the picture included; its old place is painted again by the windows
    // under it, and its new one by itself, the text being another.
    SetWindowPos(picture.readoutBox, HWND_TOP, left, top, layout.size.cx, layout.size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
    InvalidateRect(picture.readoutBox, nullptr, FALSE);
}

LRESULT CALLBACK ReadoutBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    return Guarded(0, [&]() -> LRESULT {
        switch (message) {
        case WM_NCHITTEST:
            // The pointer passes through to the picture under it, which keeps following it.
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintBox(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            PaintBox(window, reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

} // namespace Win32Backend

using namespace Win32Backend;

void TImage::ShowReadout(const TReadout& readout, TAnnouncement announcement)
{
    Native& part = GetNative();
    part.readout = readout;
    part.readoutShown = true;
    if (part.readoutBox == nullptr)
        part.readoutBox = NewReadoutBox(part);
    const std::wstring text = ToWide(readout.text);
    if (ReadWindowText(part.readoutBox) != text)
        SetWindowTextW(part.readoutBox, text.c_str());
    PlaceReadoutBox(part);
    InvalidatePicture(part);
    AnnotateValue(part, readout.text, announcement);
}

void TImage::HideReadout()
{
    Native& part = GetNative();
    if (!part.readoutShown)
        return;
    part.readoutShown = false;
    if (part.readoutBox != nullptr)
        ShowWindow(part.readoutBox, SW_HIDE);
    InvalidatePicture(part);
    AnnotateValue(part, "", TAnnouncement::Quiet);
}
