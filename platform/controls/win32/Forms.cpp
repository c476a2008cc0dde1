// The form's window on the Win32 API: made at the resolution of the monitor it opens on, placed
// again when that changes, its Tab cycle and short cuts, the picture of what it shows, and its
// window procedure.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace Win32Backend;

namespace {

HWND WindowOf(const TControl& control) { return control.GetNative().window; }

// What a window off the screen would show: the window itself, then each child shown, the
// lowest first, as the system stacks them, each in its place and clipped to it. Wine's printing
// of a window draws its client area alone, not the children on it.
void PrintWithChildren(HWND window, HDC dc, UINT parts)
{
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(parts));
    HWND top = GetWindow(window, GW_CHILD);
    for (HWND child = top != nullptr ? GetWindow(top, GW_HWNDLAST) : nullptr; child != nullptr;
         child = GetWindow(child, GW_HWNDPREV)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + place.left, origin.y + place.top, nullptr);
        PrintWithChildren(child, dc, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        RestoreDC(dc, saved);
    }
}

} // namespace

// --- Shared by the backend ------------------------------------------------------------------

namespace Win32Backend {

int Scaled(int layoutPixels, int dpi) { return MulDiv(layoutPixels, dpi, LayoutDpi); }

TForm* FormOf(HWND window)
{
    HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root == nullptr)
        return nullptr;
    std::array<wchar_t, 32> name{};
    const int length = GetClassNameW(root, name.data(), static_cast<int>(name.size()));
    if (std::wstring_view(name.data(), static_cast<std::size_t>(std::max(length, 0))) != FormClass)
        return nullptr;
    const auto* part = reinterpret_cast<const TForm::Native*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    return part != nullptr ? part->form : nullptr;
}

TControl* ControlOf(HWND window)
{
    TForm* form = FormOf(window);
    if (form == nullptr)
        return nullptr;
    for (const auto& control : form->Controls())
        if (control->GetNative().window == window)
            return control.get();
    return nullptr;
}

} // namespace Win32Backend

// --- TForm ----------------------------------------------------------------------------------

TForm::Native::~Native()
{
    // The form's controls are gone by now: what its window hears while it goes is the system's.
    form = nullptr;
    if (window != nullptr)
        DestroyWindow(window);
    DeleteFonts(fonts);
}

TForm::NativePointer TForm::CreateNative(TForm& form, const TFormDescription& description)
{
    NativePointer native(new Native);
    native->form = &form;
    native->fontRequest = RequestFonts(description);
    native->clientWidth = description.clientWidth;
    native->clientHeight = description.clientHeight;
    const Placement placement = PlaceForm(*native, description.left, description.top);
    native->dpi = placement.dpi;
    native->fonts = ChooseFonts(native->fontRequest, native->dpi);
    {
        Fonts at96 = ChooseFonts(native->fontRequest, LayoutDpi);
        native->boxInkAt96 = DigitsInk(at96.regular);
        DeleteFonts(at96);
    }
    const std::wstring caption = ToWide(description.caption);
    const RECT& frame = placement.frame;
    native->window = CreateWindowExW(FormExtendedStyle, FormClass, caption.c_str(), FormStyle, frame.left, frame.top,
                                     frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, Instance(),
                                     native.get());
    if (native->window == nullptr)
        throw Exception("Error creating window");
    // The system gives a window the resolution of the monitor it stands on, which the placement
    // foresaw; where it gives another, the window is placed again for that one.
    if (const int given = WindowDpi(native->window); given != placement.monitorDpi) {
        const Placement again = PlaceOnMonitor(*native, MonitorFromWindow(native->window, MONITOR_DEFAULTTONEAREST), given,
                                               frame.left, frame.top);
        if (again.dpi != native->dpi) {
            native->dpi = again.dpi;
            DeleteFonts(native->fonts);
            native->fonts = ChooseFonts(native->fontRequest, again.dpi);
        }
        SetWindowPos(native->window, nullptr, again.frame.left, again.frame.top, again.frame.right - again.frame.left,
                     again.frame.bottom - again.frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    KeepClientArea(*native);
    return native;
}

void TForm::DestroyNative::operator()(Native* native) const noexcept { delete native; }

void TForm::SetTabOrder(std::span<TControl* const> cycle)
{
    m_native->tabCycle.assign(cycle.begin(), cycle.end());
}

// The system's accessible object of a box guesses its name from the label just before it in the
// window order, which here is the order of painting: the layout's prompts stand elsewhere in it.
// So the prompt's caption is annotated as the box's name, and again whenever it changes.
void TForm::SetFocusControl(TLabel& prompt, TControl& control)
{
    prompt.GetNative().prompted = &control;
    Annotate(control.GetNative(), AccessibleText::Name, prompt.Caption());
}

std::string TForm::Caption() const { return FromWide(ReadWindowText(m_native->window)); }

void TForm::HideWindow()
{
    // The focus is kept for when the window is shown again.
    if (TControl* focused = ControlOf(GetFocus()))
        m_native->focus = focused;
    ShowWindow(m_native->window, SW_HIDE);
    m_native->shownHeadless = false;
}

void TForm::Show()
{
    if (Headless()) {
        m_native->shownHeadless = true;
        return;
    }
    // The first window shown takes the show command the program was started with (normal,
    // maximised, minimised); activating it puts the focus on its control (WM_ACTIVATE).
    ShowWindow(m_native->window, SW_SHOWDEFAULT);
    SetForegroundWindow(m_native->window);
    UpdateWindow(m_native->window);
}

bool TForm::Visible() const { return m_native->shownHeadless || IsWindowVisible(m_native->window) != FALSE; }

TRaster TForm::Snapshot(TBounds area) const
{
    RECT client;
    GetClientRect(m_native->window, &client);
    // Of the client area only, as the toolkits' own pictures of a window are.
    RECT place;
    const RECT asked = Scaled(area, m_native->dpi);
    if (!IntersectRect(&place, &asked, &client))
        return TRaster(1, 1);
    const BITMAPINFO info = DibInfo(client.right, client.bottom);
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory == nullptr || bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (memory != nullptr)
            DeleteDC(memory);
        return TRaster(place.right - place.left, place.bottom - place.top);
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (IsWindowVisible(m_native->window) && !IsIconic(m_native->window)) {
        // What the screen shows, as a person sees it.
        HDC window = GetDC(m_native->window);
        BitBlt(memory, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
        ReleaseDC(m_native->window, window);
    } else {
        PrintWithChildren(m_native->window, memory, PRF_CLIENT | PRF_ERASEBKGND);
    }
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    TRaster raster = TRaster::FromScreenWords(pixels + static_cast<std::ptrdiff_t>(place.top) * client.right + place.left,
                                              place.right - place.left, place.bottom - place.top, client.right);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return raster;
}

double TForm::ScreenScale() const { return static_cast<double>(m_native->dpi) / LayoutDpi; }

void TForm::AddShortCut(TShortCut shortCut, TNotifyEvent onExecute)
{
    m_native->shortCuts.push_back({shortCut, std::move(onExecute)});
}

// --- The form's window procedure --------------------------------------------------------------

// What the form's children report (clicks, colours, menus), the focus going and coming with the
// window's activation, closing, and the settings' changes.

namespace Win32Backend {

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
            if (HIWORD(wParam) == BN_CLICKED && control->GetNative().kind == TControlKind::Button) {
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
            if (control == nullptr || control->GetNative().kind != TControlKind::Label)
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
            if (control == nullptr || control->GetNative().kind != TControlKind::Bevel)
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
