// The picture's window: the raster blitted as it is, and the context menus of the picture and
// the selectable labels.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

namespace Win32Backend {

namespace {

void PaintPicture(TControl::Native& part, HDC dc)
{
    const TRaster& raster = static_cast<const TImage*>(part.control)->Raster();
    const BITMAPINFO info = DibInfo(raster);
    RECT shown;
    GetClientRect(part.window, &shown);
    if (shown.right == raster.Width() && shown.bottom == raster.Height()) {
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(raster.Width()), static_cast<DWORD>(raster.Height()), 0, 0, 0,
                          static_cast<UINT>(raster.Height()), raster.Words(), &info, DIB_RGB_COLORS);
    } else {
        // Enlarged to the picture's scaled size by the nearest pixel, never blended with its
        // neighbours: each raster pixel a block of whole screen pixels (two by two at 200 %; one or
        // two at 150 %, by where it falls), so that a dot of the grid stays a dot.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, shown.right, shown.bottom, 0, 0, raster.Width(), raster.Height(), raster.Words(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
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
