// The form's window at the resolution of the monitor it stands on: where it opens, wholly inside
// that monitor's work area, and how it is laid out again when it moves to a monitor of another
// resolution, or the user changes the scale (WM_DPICHANGED), so that the system never stretches
// it into a blur.

#include "platform/controls/win32/Native.h"

#include <commctrl.h>

#include "platform/controls/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Win32Backend {

namespace {

// The resolution of a scale the placement chose: the monitor's own exactly, a quarter step's
// exactly.
int DpiOf(double scale, int monitorDpi)
{
    const int dpi = static_cast<int>(std::lround(scale * LayoutDpi));
    return std::abs(scale * LayoutDpi - monitorDpi) < 0.5 ? monitorDpi : dpi;
}

TBounds BoundsOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

RECT RectOf(const TBounds& b) { return {b.left, b.top, b.left + b.width, b.top + b.height}; }

// The monitor's work area; where the system tells none, the primary screen's.
TBounds WorkArea(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info))
        return BoundsOf(info.rcWork);
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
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

SIZE FrameSize(const TForm::Native& form, int dpi, int frameDpi)
{
    const RECT frame = FrameAround({0, 0, Scaled(form.clientWidth, dpi), Scaled(form.clientHeight, dpi)}, FormStyle,
                                   FormExtendedStyle, frameDpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The system draws the frame at the monitor's resolution, whatever the client area is laid out
// for.
Placement PlaceOnMonitor(const TForm::Native& form, HMONITOR monitor, int monitorDpi, int left, int top)
{
    const TWindowPlacement placed
        = PlaceWindow(WorkArea(monitor), static_cast<double>(monitorDpi) / LayoutDpi, left, top, [&](double scale) {
              const SIZE size = FrameSize(form, DpiOf(scale, monitorDpi), monitorDpi);
              return TWindowSize{size.cx, size.cy};
          });
    return {monitorDpi, DpiOf(placed.scale, monitorDpi), RectOf(placed.frame)};
}

// The layout's position is in its own pixels: scaled for the system's resolution first, which
// says on which monitor it falls, then for that monitor's own.
Placement PlaceForm(const TForm::Native& form, int layoutLeft, int layoutTop)
{
    const int system = SystemDpi();
    const SIZE size = FrameSize(form, system, system);
    const RECT laidOut{Scaled(layoutLeft, system), Scaled(layoutTop, system), Scaled(layoutLeft, system) + size.cx,
                       Scaled(layoutTop, system) + size.cy};
    HMONITOR monitor = MonitorFromRect(&laidOut, MONITOR_DEFAULTTONEAREST);
    const int dpi = MonitorDpi(monitor);
    return PlaceOnMonitor(form, monitor, dpi, Scaled(layoutLeft, dpi), Scaled(layoutTop, dpi));
}

RECT MovedOntoItsMonitor(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    return RectOf(MoveInside(BoundsOf(frame), WorkArea(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST))));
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
