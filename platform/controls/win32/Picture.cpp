// The picture's window: the raster blitted as it is with the readout over it, the pointer, the
// focus and the keys it tells its program of, and the context menus of the picture and the
// selectable labels.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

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
        if (part.kind == TNativeKind::Image)
            CopyPictureToClipboard(static_cast<const TImage&>(control));
        else if (part.kind == TNativeKind::Label)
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
