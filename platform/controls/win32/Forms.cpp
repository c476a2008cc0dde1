// The form and the application object on the Win32 API.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/ErrorReport.h"
#include "platform/numeric/Conversions.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <string>

using namespace Win32Backend;

namespace {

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

HINSTANCE Instance()
{
    return Application != nullptr ? Application->GetNative().instance : GetModuleHandleW(nullptr);
}

bool Headless() { return Application != nullptr && Application->GetNative().headless; }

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
    if (!cycle.empty())
        cycle.front()->SetFocus();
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

void TForm::Close()
{
    // Hidden, not destroyed: the form and its controls live on until the application ends them.
    if (TControl* focused = ControlOf(GetFocus()))
        m_native->focus = focused;
    ShowWindow(m_native->window, SW_HIDE);
    m_native->shownHeadless = false;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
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
    const RECT place = Scaled(area, m_native->dpi);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    TRaster raster(std::max(width, 1), std::max(height, 1));
    RECT client;
    GetClientRect(m_native->window, &client);
    const BITMAPINFO info = DibInfo(client.right, client.bottom);
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory == nullptr || bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (memory != nullptr)
            DeleteDC(memory);
        return raster;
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
    const int left = place.left;
    const int top = place.top;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (left + x >= 0 && left + x < client.right && top + y >= 0 && top + y < client.bottom)
                raster.SetPixel(x, y, pixels[(top + y) * client.right + left + x] & 0xFFFFFFu);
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

// --- TApplication ---------------------------------------------------------------------------

namespace {

std::string ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string utf8 = FromWide(path);
    std::ranges::replace(utf8, '\\', '/');
    return utf8;
}

HICON LoadMainIcon(HINSTANCE instance, int metricX, int metricY)
{
    return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(metricX),
                                         GetSystemMetrics(metricY), LR_DEFAULTCOLOR | LR_SHARED));
}

} // namespace

TApplication::NativePointer TApplication::CreateNative(int, char**)
{
    NativePointer native(new Native);
    native->instance = GetModuleHandleW(nullptr);
    // Single-threaded, as a window's thread must be for the file dialog and the annotation
    // service. A thread that has COM in another model already keeps it, and the calls that need
    // COM simply fail there.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    native->comInitialised = SUCCEEDED(com);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Without an icon resource, the system's default icon.
    native->icon = LoadMainIcon(native->instance, SM_CXICON, SM_CYICON);
    native->smallIcon = LoadMainIcon(native->instance, SM_CXSMICON, SM_CYSMICON);

    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProcedure;
    form.hInstance = native->instance;
    form.hIcon = native->icon;
    form.hIconSm = native->smallIcon;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW picture{};
    picture.cbSize = sizeof picture;
    picture.lpfnWndProc = PictureProcedure;
    picture.hInstance = native->instance;
    picture.hCursor = form.hCursor;
    picture.lpszClassName = PictureClass;
    RegisterClassExW(&picture);

    WNDCLASSEXW readoutBox{};
    readoutBox.cbSize = sizeof readoutBox;
    readoutBox.lpfnWndProc = ReadoutBoxProcedure;
    readoutBox.hInstance = native->instance;
    readoutBox.hCursor = form.hCursor;
    readoutBox.lpszClassName = ReadoutBoxClass;
    RegisterClassExW(&readoutBox);
    return native;
}

void TApplication::DestroyNative::operator()(Native* native) const noexcept
{
    UnregisterClassW(FormClass, native->instance);
    UnregisterClassW(PictureClass, native->instance);
    UnregisterClassW(ReadoutBoxClass, native->instance);
    if (native->annotations != nullptr)
        native->annotations->Release();
    if (native->comInitialised)
        CoUninitialize();
    delete native;
}

// The program's name from the system, not from argv: the file it was started from.
std::string TApplication::ExecutablePath() const { return ModulePath(); }

void TApplication::RunEventLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void TApplication::QuitEventLoop() { PostQuitMessage(0); }

// --- The locale ------------------------------------------------------------------------------

void ReadLocaleDecimalSeparator()
{
    std::array<wchar_t, 16> symbol{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol.data(), static_cast<int>(symbol.size()));
    // The length counts the terminating null; none was read when it is 0.
    const std::wstring_view read(symbol.data(), static_cast<std::size_t>(std::max(length - 1, 0)));
    SetDecimalSeparator(SeparatorFromLocaleSymbol(FromWide(read)));
}
