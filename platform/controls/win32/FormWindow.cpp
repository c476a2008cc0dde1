// The form's window procedure: what the form's children report (clicks, colours, menus), the
// focus going and coming with the window's activation, closing, and the settings' changes.

#include "platform/controls/win32/Native.h"

#include "platform/controls/Forms.h"

#include <algorithm>

namespace Win32Backend {

namespace {

HWND WindowOf(const TControl& control) { return control.GetNative().window; }

} // namespace

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    // The form's part, which exists from the window's first message on; the form's own reference
    // to it only once its window is made.
    auto* part = reinterpret_cast<TForm::Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (part == nullptr || part->form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    TForm* form = part->form;
    return Guarded(0, [&]() -> LRESULT {
        TForm::Native& native = *part;
        switch (message) {
        case WM_COMMAND: {
            TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
            if (control == nullptr)
                break;
            if (HIWORD(wParam) == BN_CLICKED && control->GetNative().kind == TNativeKind::Button) {
                CallHandler(static_cast<TButton*>(control)->OnClick);
                return 0;
            }
            if (HIWORD(wParam) == STN_CLICKED && control->GetNative().selectable) {
                FocusControl(*form, *control, false);
                return 0;
            }
            break;
        }
        case WM_CTLCOLORSTATIC: {
            // Labels in the window's text colour, on the form's colour or on nothing at all. A
            // disabled box asks too, and gets the system's colours.
            TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
            if (control == nullptr || control->GetNative().kind != TNativeKind::Label)
                break;
            auto* dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            if ((GetWindowLongPtrW(WindowOf(*control), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0) {
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
            }
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DRAWITEM: {
            // The bevel that stands out of the form.
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            TControl* control = ControlOf(item->hwndItem);
            if (control == nullptr || control->GetNative().kind != TNativeKind::Bevel)
                break;
            RECT frame = item->rcItem;
            DrawEdge(item->hDC, &frame, EDGE_BUMP, BF_RECT);
            return TRUE;
        }
        case WM_CONTEXTMENU: {
            TControl* control = ControlOf(reinterpret_cast<HWND>(wParam));
            if (control == nullptr || !control->GetNative().selectable)
                break;
            ShowContextMenu(*control, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        }
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back to where it was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (TControl* focused = ControlOf(GetFocus()))
                    native.focus = focused;
            } else if (native.focus != nullptr && IsWindowEnabled(WindowOf(*native.focus))) {
                ::SetFocus(WindowOf(*native.focus));
            } else {
                MoveFocus(*form, nullptr, false);
            }
            return 0;
        case WM_SETFOCUS:
            if (native.focus != nullptr)
                ::SetFocus(WindowOf(*native.focus));
            return 0;
        case WM_CLOSE:
            form->Close();
            return 0;
        case WM_GETMINMAXINFO: {
            // The system keeps a window within the screen's size, frame included; the window is
            // never larger than its monitor's work area but where even its least scale is, and
            // then it keeps its whole client area rather than cut it.
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            const LRESULT handled = DefWindowProcW(window, message, wParam, lParam);
            const SIZE frame = FrameSize(native, native.dpi, WindowDpi(window));
            limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, frame.cx);
            limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, frame.cy);
            return handled;
        }
        case WM_GETDPISCALEDSIZE: {
            // The window's size at the new resolution: its client area scaled exactly, at the
            // largest scale that fits the monitor it now stands on most (where it is dragged to,
            // or the one whose scale changed), with the frame at the new resolution. The
            // suggested rectangle of WM_DPICHANGED is then of that size.
            RECT frame;
            GetWindowRect(window, &frame);
            const Placement placed = PlaceOnMonitor(native, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                                                    LOWORD(wParam), frame.left, frame.top);
            *reinterpret_cast<SIZE*>(lParam) = {placed.frame.right - placed.frame.left, placed.frame.bottom - placed.frame.top};
            return TRUE;
        }
        case WM_DPICHANGED: {
            // On the monitor of the suggested rectangle, at the largest scale that fits it, where
            // the rectangle puts it or moved the least onto that monitor; while the user drags
            // it, where the drag has it, and onto the monitor once let go.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const Placement placed = PlaceOnMonitor(native, MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST),
                                                    HIWORD(wParam), suggested->left, suggested->top);
            ChangeResolution(*form, placed.dpi);
            RECT frame = placed.frame;
            if (native.moving) {
                OffsetRect(&frame, suggested->left - frame.left, suggested->top - frame.top);
                native.movedToAnotherResolution = true;
            }
            SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            KeepClientArea(native);
            return 0;
        }
        case WM_ENTERSIZEMOVE:
            native.moving = true;
            break;
        case WM_EXITSIZEMOVE:
            native.moving = false;
            if (native.movedToAnotherResolution) {
                native.movedToAnotherResolution = false;
                const RECT onto = MovedOntoItsMonitor(window);
                SetWindowPos(window, nullptr, onto.left, onto.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        case WM_SETTINGCHANGE:
            // The user's locale may have changed its decimal symbol.
            ReadLocaleDecimalSeparator();
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

} // namespace Win32Backend
