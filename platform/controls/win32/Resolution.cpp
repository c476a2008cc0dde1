// The form's window at the resolution of the monitor it stands on: where it opens, wholly inside
// that monitor's work area, and how it is laid out again when it moves to a monitor of another
// resolution, or the user changes the scale (WM_DPICHANGED), so that the system never stretches
// it into a blur.

#include "platform/controls/win32/Native.h"

#include <commctrl.h>

#include <algorithm>

namespace Win32Backend {

namespace {

// Where the layout puts the outer window, and its size, at `dpi`.
RECT LayoutFrame(const TForm::Native& form, int layoutLeft, int layoutTop, int dpi)
{
    const SIZE size = FrameSize(form, dpi);
    const int left = Scaled(layoutLeft, dpi);
    const int top = Scaled(layoutTop, dpi);
    return {left, top, left + size.cx, top + size.cy};
}

// Moved in from the right and the bottom as far as it must, then from the left and the top: a
// window larger than the area keeps its title bar and system menu on the screen.
RECT WithinArea(RECT frame, const RECT& area)
{
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const LONG left = std::max(std::min(frame.left, area.right - width), area.left);
    const LONG top = std::max(std::min(frame.top, area.bottom - height), area.top);
    return {left, top, left + width, top + height};
}

} // namespace

void KeepClientArea(const TForm::Native& form)
{
    RECT client;
    GetClientRect(form.window, &client);
    const int width = Scaled(form.clientWidth, form.dpi);
    const int height = Scaled(form.clientHeight, form.dpi);
    if (client.right == width && client.bottom == height)
        return;
    RECT frame;
    GetWindowRect(form.window, &frame);
    SetWindowPos(form.window, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE FrameSize(const TForm::Native& form, int dpi)
{
    const RECT frame = FrameAround({0, 0, Scaled(form.clientWidth, dpi), Scaled(form.clientHeight, dpi)}, FormStyle,
                                   FormExtendedStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The layout's position is in its own pixels: scaled for the system's resolution first, which
// says on which monitor it falls, then for that monitor's own, where it differs.
Placement PlaceForm(const TForm::Native& form, int layoutLeft, int layoutTop)
{
    int dpi = SystemDpi();
    RECT frame = LayoutFrame(form, layoutLeft, layoutTop, dpi);
    HMONITOR monitor = MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST);
    if (const int own = MonitorDpi(monitor); own != dpi) {
        dpi = own;
        frame = LayoutFrame(form, layoutLeft, layoutTop, dpi);
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        frame = WithinArea(frame, info.rcWork);
    return {dpi, frame};
}

// The fonts for the new resolution first, then each control in them at its scaled place; the old
// fonts go once no control uses them. The window's own size follows (WM_DPICHANGED's rectangle).
void ChangeResolution(TForm& form, int dpi)
{
    TForm::Native& native = form.GetNative();
    if (dpi == native.dpi)
        return;
    native.dpi = dpi;
    Fonts previous = native.fonts;
    native.fonts = ChooseFonts(native.fontRequest, dpi);
    for (const auto& control : form.Controls())
        LayOutControl(control->GetNative());
    DeleteFonts(previous);
    if (native.tooltips != nullptr)
        SendMessageW(native.tooltips, TTM_SETMAXTIPWIDTH, 0, Scaled(HintWidth, dpi));
    RedrawWindow(native.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace Win32Backend
