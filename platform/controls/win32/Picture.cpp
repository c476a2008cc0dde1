// The picture on the Win32 API: a window of our own class that shows the raster as it is,
// enlarged by whole screen pixels, with the readout over it; the pointer, the focus and the keys
// it tells its program of, and the context menus of the picture and the selectable labels. The
// readout's cursor and rings are painted over the raster in the picture's own paint, and the box
// of its lines is a window of the form standing above the controls, which the pointer passes
// through to the picture below.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Win32Backend {

namespace {

void PaintRaster(const TRaster& raster, HDC dc, SIZE shown)
{
    const BITMAPINFO info = DibInfo(raster);
    if (shown.cx == raster.Width() && shown.cy == raster.Height()) {
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(raster.Width()), static_cast<DWORD>(raster.Height()), 0, 0, 0,
                          static_cast<UINT>(raster.Height()), raster.Words(), &info, DIB_RGB_COLORS);
    } else {
        // Enlarged to the picture's scaled size by the nearest pixel, never blended with its
        // neighbours: each raster pixel a block of whole screen pixels (two by two at 200 %; one or
        // two at 150 %, by where it falls), so that a dot of the grid stays a dot.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, shown.cx, shown.cy, 0, 0, raster.Width(), raster.Height(), raster.Words(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
}

void PaintPicture(TControl::Native& part, HDC dc)
{
    const TRaster& raster = static_cast<const TImage*>(part.control)->Raster();
    RECT client;
    GetClientRect(part.window, &client);
    const SIZE shown{client.right, client.bottom};
    if (!part.readoutShown) {
        PaintRaster(raster, dc, shown);
        return;
    }
    // The raster and the readout over it composed off the screen and put there at once: painted
    // there one after the other, the cursor would flicker as it follows the pointer.
    HDC composed = CreateCompatibleDC(dc);
    HBITMAP bitmap = composed != nullptr ? CreateCompatibleBitmap(dc, shown.cx, shown.cy) : nullptr;
    if (bitmap == nullptr) {
        if (composed != nullptr)
            DeleteDC(composed);
        PaintRaster(raster, dc, shown);
        PaintReadout(part, dc, shown);
        return;
    }
    HGDIOBJ previous = SelectObject(composed, bitmap);
    PaintRaster(raster, composed, shown);
    PaintReadout(part, composed, shown);
    BitBlt(dc, 0, 0, shown.cx, shown.cy, composed, 0, 0, SRCCOPY);
    SelectObject(composed, previous);
    DeleteObject(bitmap);
    DeleteDC(composed);
}

bool KeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The key a picture passes to its program, if it is one: without Ctrl and Alt, and Shift only
// with Tab.
std::optional<TPictureKey> PictureKey(WPARAM virtualKey)
{
    if (KeyDown(VK_CONTROL) || KeyDown(VK_MENU))
        return std::nullopt;
    const bool shift = KeyDown(VK_SHIFT);
    if (virtualKey == VK_TAB)
        return shift ? TPictureKey::ShiftTab : TPictureKey::Tab;
    if (shift)
        return std::nullopt;
    switch (virtualKey) {
    case VK_LEFT: return TPictureKey::Left;
    case VK_RIGHT: return TPictureKey::Right;
    case VK_HOME: return TPictureKey::Home;
    case VK_END: return TPictureKey::End;
    case VK_PRIOR: return TPictureKey::PageUp;
    case VK_NEXT: return TPictureKey::PageDown;
    case VK_ESCAPE: return TPictureKey::Escape;
    default: return std::nullopt;
    }
}

// The control of the picture's own form that `window` shows; null for any other window, the
// form's own included.
TControl* ControlOfForm(const TForm& form, HWND window)
{
    for (const auto& control : form.Controls())
        if (control->GetNative().window == window && window != nullptr)
            return control.get();
    return nullptr;
}

// The pointer's move to (x, y) of the window. The system tells of its leaving only where asked,
// once for each entry.
void PointerMoved(TControl::Native& part, LPARAM position)
{
    if (!part.trackingPointer) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, part.window, 0};
        part.trackingPointer = TrackMouseEvent(&leave) != FALSE;
    }
    const TPoint pixel = RasterPixel(part, {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))});
    auto& image = static_cast<TImage&>(*part.control);
    if (image.OnPointerMove)
        CallHandler([&image, pixel] { image.OnPointerMove(pixel); });
}

// A key of the picture's while it has the focus; true where it is used up. Tab and Shift+Tab go
// on along the form's cycle where the program does not take them, as from any other control;
// Escape does nothing else.
bool KeyPressed(TControl::Native& part, WPARAM virtualKey)
{
    const std::optional<TPictureKey> key = PictureKey(virtualKey);
    if (!key)
        return false;
    auto& image = static_cast<TImage&>(*part.control);
    bool taken = false;
    if (image.OnKey)
        CallHandler([&image, &taken, key] { taken = image.OnKey(*key); });
    if (!taken && (*key == TPictureKey::Tab || *key == TPictureKey::ShiftTab))
        MoveFocus(part.owner, part.control, *key == TPictureKey::ShiftTab);
    return taken || *key == TPictureKey::Tab || *key == TPictureKey::ShiftTab || *key == TPictureKey::Escape;
}

} // namespace

// The raster's words are a 32-bit DIB's pixels as they are: blue, green, red and a byte the
// system ignores, rows from the top (a negative height), no padding.
BITMAPINFO DibInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

BITMAPINFO DibInfo(const TRaster& raster) { return DibInfo(raster.Width(), raster.Height()); }

void ShowContextMenu(TControl& control, POINT screen)
{
    TControl::Native& part = control.GetNative();
    // From the keyboard (Shift+F10, the menu key) the point is unknown: the control's corner.
    if (screen.x == -1 && screen.y == -1) {
        RECT rectangle;
        GetWindowRect(part.window, &rectangle);
        screen = {rectangle.left, rectangle.top};
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    constexpr UINT CopyId = 1;
    const std::wstring copy = ToWide(CopyCommandCaption);
    AppendMenuW(menu, MF_STRING, CopyId, copy.c_str());
    for (std::size_t i = 0; i < part.menu.size(); ++i)
        AppendMenuW(menu, MF_STRING, CopyId + 1 + i, part.menu[i].caption.c_str());
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                                         screen.y, 0, part.owner.GetNative().window, nullptr));
    DestroyMenu(menu);
    if (chosen == CopyId) {
        if (part.kind == TControlKind::Image)
            CopyPictureToClipboard(static_cast<const TImage&>(control));
        else if (part.kind == TControlKind::Label)
            SetClipboardText(static_cast<const TLabel&>(control).Caption());
    } else if (chosen > CopyId && chosen - CopyId - 1 < part.menu.size()) {
        // A copy: the command may change the menu it runs from.
        const TNotifyEvent command = part.menu[chosen - CopyId - 1].onExecute;
        CallHandler(command);
    }
}

// Where the focus came from is the control the program gives it back to.
void TellFocus(TControl::Native& picture, bool entered, HWND other)
{
    auto& image = static_cast<TImage&>(*picture.control);
    if (!entered) {
        CallHandler(image.OnExit);
        return;
    }
    TControl* previous = ControlOfForm(picture.owner, other);
    if (image.OnEnter)
        CallHandler([&image, previous] { image.OnEnter(previous); });
}

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* part = reinterpret_cast<TControl::Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (part == nullptr || part->control == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(0, [&]() -> LRESULT {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            part->paintPending = false;
            PaintPicture(*part, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            // A picture of the window (TForm::Snapshot of a window off the screen) shows it too.
            PaintPicture(*part, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            // The raster covers every pixel.
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A click gives it the focus, which the copy key needs; never Tab.
            part->control->SetFocus();
            ::SetFocus(window);
            break;
        case WM_MOUSEMOVE:
            PointerMoved(*part, lParam);
            break;
        case WM_MOUSELEAVE:
            part->trackingPointer = false;
            CallHandler(static_cast<TImage*>(part->control)->OnPointerLeave);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TellFocus(*part, message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_GETDLGCODE: {
            // As a dialog asks a control which keys are its own: the arrows, Tab, and Escape,
            // which would otherwise cancel. Home, End and the page keys are every control's.
            const auto* asked = reinterpret_cast<const MSG*>(lParam);
            const bool escape = asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_ESCAPE;
            return DLGC_WANTARROWS | DLGC_WANTTAB | (escape ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            if (KeyPressed(*part, wParam))
                return 0;
            break;
        case WM_CONTEXTMENU:
            ShowContextMenu(*part->control, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

} // namespace Win32Backend

// --- The readout ----------------------------------------------------------------------------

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

// --- TImage ---------------------------------------------------------------------------------

using namespace Win32Backend;

TControl::NativePointer TImage::CreateNative(TForm& owner, const TControlDescription& row, TImage& image)
{
    auto part = NewPart(TControlKind::Image, owner);
    part->control = &image;
    CreateChild(*part, PictureClass, L"", 0, 0, row.bounds, nullptr);
    // Not the system's plain client area of a window of our own: a picture.
    AnnotateRole(*part, ROLE_SYSTEM_GRAPHIC);
    return part;
}

void TImage::Invalidate()
{
    Native& part = GetNative();
    if (!part.paintPending) {
        part.paintPending = true;
        InvalidateRect(part.window, nullptr, FALSE);
    }
}

void TImage::AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute)
{
    std::string text(caption);
    // A menu shows what follows a tab as the command's short cut; the short cut itself is the
    // form's (TForm::AddShortCut).
    if (shortCut)
        text += '\t' + ShortCutText(*shortCut);
    GetNative().menu.push_back({ToWide(text), std::move(onExecute)});
}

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
    Invalidate();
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
    Invalidate();
    AnnotateValue(part, "", TAnnouncement::Quiet);
}
