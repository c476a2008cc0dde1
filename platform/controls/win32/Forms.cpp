// The form, the application object and the system services on the Win32 API.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/ErrorReport.h"
#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <shtypes.h>
// The known folders' identifiers defined here: the uuid library would bring 40 KB of identifiers
// with the two that the file dialog needs.
#include <initguid.h>
#include <knownfolders.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <span>
#include <string>

using namespace Win32Backend;

namespace {

// A fixed-size window: caption, system menu and minimise box; no maximise box, no sizing border.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExtendedStyle = 0;

// The system's dialog font, where the layout's font is missing or cannot show its texts.
constexpr wchar_t DialogFontFamily[] = L"MS Shell Dlg";

HWND WindowOf(const TControl& control) { return control.GetNative().window; }

bool SameFace(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size()
           && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
                  == CSTR_EQUAL;
}

// Whether the font selected into `dc` has a glyph for every character of `text`.
bool HasGlyphs(HDC dc, const std::wstring& text)
{
    if (text.empty())
        return true;
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS)
        == GDI_ERROR)
        return false;
    return std::ranges::none_of(glyphs, [](WORD glyph) { return glyph == 0xFFFF; });
}

// The form's font. The layout's family in the default character set, where the system has that
// family itself and it shows every text of the form. The default set follows the system's code
// page, and under a Western one "MS Sans Serif" has no Cyrillic letters and would show bars for
// the Russian texts: then the same family is asked for in the Cyrillic set, and whatever face
// the system gives for that (its own stand-in, of the same widths on Windows) is taken when it
// shows every text. Last, the system's dialog font, likewise. A face taken from the system is
// then asked for by its own name, so that its bold is a real one.
Fonts ChooseFonts(const TFormDescription& description, int dpi)
{
    std::wstring texts;
    for (const TControlDescription& row : description.controls)
        texts += ToWide(row.text);
    const std::wstring family = ToWide(description.fontFamily);

    struct Candidate {
        std::wstring_view face;
        BYTE charset;
        bool faceMustMatch;
    };
    const std::array<Candidate, 4> candidates{{
        {family, DEFAULT_CHARSET, true},
        {family, RUSSIAN_CHARSET, false},
        {DialogFontFamily, DEFAULT_CHARSET, false},
        {DialogFontFamily, RUSSIAN_CHARSET, false},
    }};

    auto logical = [&](std::wstring_view face, BYTE charset) {
        LOGFONTW font{};
        font.lfHeight = -Scaled(description.fontPixelSize, dpi);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = charset;
        font.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
        std::copy_n(face.data(), length, font.lfFaceName);
        return font;
    };

    LOGFONTW chosen = logical(candidates.back().face, candidates.back().charset);
    HDC screen = GetDC(nullptr);
    for (const Candidate& candidate : candidates) {
        const LOGFONTW wanted = logical(candidate.face, candidate.charset);
        HFONT font = CreateFontIndirectW(&wanted);
        if (font == nullptr)
            continue;
        HGDIOBJ previous = SelectObject(screen, font);
        std::array<wchar_t, LF_FACESIZE> given{};
        GetTextFaceW(screen, static_cast<int>(given.size()), given.data());
        const std::wstring_view face(given.data(), std::wcslen(given.data()));
        const bool usable = (!candidate.faceMustMatch || SameFace(face, candidate.face)) && HasGlyphs(screen, texts);
        SelectObject(screen, previous);
        DeleteObject(font);
        if (usable) {
            chosen = logical(face.empty() ? candidate.face : face, candidate.charset);
            break;
        }
    }
    ReleaseDC(nullptr, screen);

    Fonts fonts;
    fonts.regular = CreateFontIndirectW(&chosen);
    chosen.lfWeight = FW_BOLD;
    fonts.bold = CreateFontIndirectW(&chosen);
    return fonts;
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : LayoutDpi;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : LayoutDpi;
}

HINSTANCE Instance()
{
    return Application != nullptr ? Application->GetNative().instance : GetModuleHandleW(nullptr);
}

bool Headless() { return Application != nullptr && Application->GetNative().headless; }

void FocusControl(TForm& form, TControl& control, bool selectAll)
{
    TForm::Native& native = form.GetNative();
    native.focus = &control;
    ::SetFocus(WindowOf(control));
    // As a dialog does: a box reached by Tab has its whole text selected, ready to be typed over.
    if (selectAll && control.GetNative().kind == TNativeKind::Edit)
        SendMessageW(WindowOf(control), EM_SETSEL, 0, -1);
}

// The next control of the Tab cycle that can take the focus, after (or before) the focused one.
void MoveFocus(TForm& form, TControl* from, bool backwards)
{
    const std::vector<TControl*>& cycle = form.GetNative().tabCycle;
    if (cycle.empty())
        return;
    const auto count = static_cast<std::ptrdiff_t>(cycle.size());
    const auto found = std::ranges::find(cycle, from);
    std::ptrdiff_t index = found == cycle.end() ? (backwards ? 0 : -1) : found - cycle.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((backwards ? index - 1 : index + 1) % count + count) % count;
        HWND window = WindowOf(*cycle[static_cast<std::size_t>(index)]);
        if (IsWindowEnabled(window) && IsWindowVisible(window)) {
            FocusControl(form, *cycle[static_cast<std::size_t>(index)], true);
            return;
        }
    }
}

bool KeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

void InsertText(HWND edit, std::string_view text)
{
    const std::wstring wide = ToWide(text);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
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
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

TControl* ControlOf(HWND window)
{
    TForm* form = FormOf(window);
    if (form == nullptr)
        return nullptr;
    for (const auto& control : form->Controls())
        if (WindowOf(*control) == window)
            return control.get();
    return nullptr;
}

bool PreTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    TForm* form = FormOf(message.hwnd);
    // With Alt held the keys are the system's: Alt+F4, the system menu.
    if (form == nullptr || KeyDown(VK_MENU))
        return false;
    const bool control = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const auto key = static_cast<int>(message.wParam);

    if (key >= 'A' && key <= 'Z') {
        for (const ShortCut& shortCut : form->GetNative().shortCuts) {
            if (shortCut.keys.letter == key && shortCut.keys.control == control && shortCut.keys.shift == shift) {
                // A copy: the short cut's command may add or remove short cuts.
                const TNotifyEvent command = shortCut.onExecute;
                CallHandler(command);
                return true;
            }
        }
    }

    TControl* focused = ControlOf(message.hwnd);
    const TNativeKind kind = focused != nullptr ? focused->GetNative().kind : TNativeKind::Bevel;
    switch (key) {
    case VK_TAB:
        if (control)
            return false;
        MoveFocus(*form, focused, shift);
        return true;
    case VK_RETURN:
        // Enter presses the button that has the focus; in a box it does nothing, since no
        // button is the window's default.
        if (kind == TNativeKind::Button && !control && !shift) {
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
            return true;
        }
        return kind == TNativeKind::Edit;
    case VK_DECIMAL:
        // The keypad's decimal key types the conversions' separator, whichever of "." and ","
        // the keyboard layout gives it.
        if (kind == TNativeKind::Edit && !control) {
            InsertText(message.hwnd, Utf8::Encode(DecimalSeparator()));
            return true;
        }
        return false;
    case 'C':
        if (!control || shift || focused == nullptr)
            return false;
        if (kind == TNativeKind::Image) {
            CopyPictureToClipboard(static_cast<const TImage&>(*focused));
            return true;
        }
        if (kind == TNativeKind::Label && focused->GetNative().selectable) {
            SetClipboardText(static_cast<const TLabel&>(*focused).Caption());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DispatchWaiting()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(0, [&]() -> LRESULT {
        TForm::Native& native = form->GetNative();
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

// --- TForm ----------------------------------------------------------------------------------

TForm::Native::~Native()
{
    if (window != nullptr)
        DestroyWindow(window);
    DeleteObject(fonts.regular);
    DeleteObject(fonts.bold);
}

TForm::NativePointer TForm::CreateNative(TForm& form, const TFormDescription& description)
{
    NativePointer native(new Native);
    native->dpi = ScreenDpi();
    native->fonts = ChooseFonts(description, native->dpi);
    RECT outer{0, 0, Scaled(description.clientWidth, native->dpi), Scaled(description.clientHeight, native->dpi)};
    AdjustWindowRectEx(&outer, FormStyle, FALSE, FormExtendedStyle);
    const std::wstring caption = ToWide(description.caption);
    native->window = CreateWindowExW(FormExtendedStyle, FormClass, caption.c_str(), FormStyle,
                                     Scaled(description.left, native->dpi), Scaled(description.top, native->dpi),
                                     outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, Instance(), &form);
    if (native->window == nullptr)
        throw Exception("Error creating window");
    return native;
}

void TForm::DestroyNative::operator()(Native* native) const noexcept { delete native; }

TForm::~TForm() = default;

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

std::string TForm::Caption() const
{
    HWND window = m_native->window;
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return FromWide(text);
}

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
    const int dpi = m_native->dpi;
    const int width = Scaled(area.width, dpi);
    const int height = Scaled(area.height, dpi);
    TRaster raster(std::max(width, 1), std::max(height, 1));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    RECT client;
    GetClientRect(m_native->window, &client);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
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
        PrintWindow(m_native->window, memory, PW_CLIENTONLY);
    }
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const int left = Scaled(area.left, dpi);
    const int top = Scaled(area.top, dpi);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (left + x >= 0 && left + x < client.right && top + y >= 0 && top + y < client.bottom)
                raster.SetPixel(x, y, pixels[(top + y) * client.right + left + x] & 0xFFFFFFu);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return raster;
}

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

TApplication::TApplication(int, char**)
    : m_native(std::make_unique<Native>())
{
    assert(Application == nullptr);
    m_native->instance = GetModuleHandleW(nullptr);
    // Single-threaded, as a window's thread must be for the file dialog and the annotation
    // service. A thread that has COM in another model already keeps it, and the calls that need
    // COM simply fail there.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    m_native->comInitialised = SUCCEEDED(com);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Without an icon resource, the system's default icon.
    m_native->icon = LoadMainIcon(m_native->instance, SM_CXICON, SM_CYICON);
    m_native->smallIcon = LoadMainIcon(m_native->instance, SM_CXSMICON, SM_CYSMICON);

    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProcedure;
    form.hInstance = m_native->instance;
    form.hIcon = m_native->icon;
    form.hIconSm = m_native->smallIcon;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW picture{};
    picture.cbSize = sizeof picture;
    picture.lpfnWndProc = PictureProcedure;
    picture.hInstance = m_native->instance;
    picture.hCursor = form.hCursor;
    picture.lpszClassName = PictureClass;
    RegisterClassExW(&picture);

    // The program's name from the system, not from argv: the file it was started from.
    m_title = ApplicationTitle(ModulePath());
    ReadLocaleDecimalSeparator();
    Application = this;
}

TApplication::~TApplication()
{
    m_forms.clear();
    UnregisterClassW(FormClass, m_native->instance);
    UnregisterClassW(PictureClass, m_native->instance);
    if (m_native->annotations != nullptr)
        m_native->annotations->Release();
    if (m_native->comInitialised)
        CoUninitialize();
    Application = nullptr;
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->Show();
    m_native->running = true;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    m_native->running = false;
}

void TApplication::Terminate()
{
    if (m_native->running)
        PostQuitMessage(0);
}

namespace {

bool IsPushButton(HWND window)
{
    std::array<wchar_t, 16> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return CompareStringOrdinal(name.data(), length, L"Button", -1, TRUE) == CSTR_EQUAL;
}

// The system's message box is as wide as its message and buttons need, and a short message
// makes a box whose title bar cuts the caption ("operator-relia" under Wine). Once the system
// has laid the box out, it is widened to its caption in the title bar's font with the room the
// bar takes beside it: the frame on both sides, and twice the caption button's width, for the
// close box (which some systems draw wider than that) and the margins around the text. It
// stays centred where it was.
void WidenToCaption(HWND box)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return;
    std::wstring caption(static_cast<std::size_t>(std::max(GetWindowTextLengthW(box), 0)) + 1, L'\0');
    const int copied = GetWindowTextW(box, caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(std::max(copied, 0)));
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(box);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE text{0, 0};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, previous);
    ReleaseDC(box, dc);
    DeleteObject(font);

    RECT frame;
    RECT client;
    GetWindowRect(box, &frame);
    GetClientRect(box, &client);
    const int width = frame.right - frame.left;
    const int needed = text.cx + (width - client.right) + 2 * metrics.iCaptionWidth;
    if (needed <= width)
        return;
    const int extra = needed - width;

    // The buttons' row, in the client area, before the box grows.
    std::vector<HWND> buttons;
    RECT row{client.right, 0, 0, 0};
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child))
            continue;
        RECT button;
        GetWindowRect(child, &button);
        MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&button), 2);
        row.left = std::min(row.left, button.left);
        row.right = std::max(row.right, button.right);
        buttons.push_back(child);
    }
    SetWindowPos(box, nullptr, frame.left - extra / 2, frame.top, needed, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // At the right where the system puts them there (closer to the right edge than half their
    // distance from the left one); otherwise in the middle of the wider box.
    const bool atTheRight = 2 * (client.right - row.right) < row.left;
    const int shift = atTheRight ? extra : (client.right + extra - (row.right - row.left)) / 2 - row.left;
    for (HWND button : buttons) {
        RECT place;
        GetWindowRect(button, &place);
        MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(button, nullptr, place.left + shift, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The caption of the error box being shown on this thread, for the hook that widens it.
const std::wstring* errorBoxCaption = nullptr;

LRESULT CALLBACK ErrorBoxLaidOut(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && errorBoxCaption != nullptr) {
        std::array<wchar_t, 16> name{};
        const int length = GetClassNameW(call->hwnd, name.data(), static_cast<int>(name.size()));
        std::wstring caption(errorBoxCaption->size() + 2, L'\0');
        const int copied = GetWindowTextW(call->hwnd, caption.data(), static_cast<int>(caption.size()));
        caption.resize(static_cast<std::size_t>(std::max(copied, 0)));
        if (std::wstring_view(name.data(), static_cast<std::size_t>(std::max(length, 0))) == L"#32770"
            && caption == *errorBoxCaption) {
            errorBoxCaption = nullptr;
            WidenToCaption(call->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void TApplication::ShowErrorBox(const std::string& text)
{
    // Owned by the main form where it is on the screen, which it disables while it is open; the
    // application's other windows are disabled too (task-modal) when there is no such form.
    HWND owner = m_mainForm != nullptr && IsWindowVisible(m_mainForm->GetNative().window) ? m_mainForm->GetNative().window
                                                                                            : nullptr;
    const std::wstring message = ToWide(text);
    const std::wstring caption = ToWide(m_title);
    const std::wstring* outer = errorBoxCaption;
    errorBoxCaption = &caption;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ErrorBoxLaidOut, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | (owner == nullptr ? MB_TASKMODAL : 0));
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    errorBoxCaption = outer;
}

// --- System services ------------------------------------------------------------------------

void ReadLocaleDecimalSeparator()
{
    std::array<wchar_t, 16> symbol{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol.data(), static_cast<int>(symbol.size()));
    // The length counts the terminating null; none was read when it is 0.
    const std::wstring_view read(symbol.data(), static_cast<std::size_t>(std::max(length - 1, 0)));
    SetDecimalSeparator(SeparatorFromLocaleSymbol(FromWide(read)));
}

void SetClipboardText(std::string_view text)
{
    // Lines end in "\r\n" on the Windows clipboard, as every program there reads and writes them.
    std::wstring wide;
    for (const wchar_t unit : ToWide(text)) {
        if (unit == L'\n' && (wide.empty() || wide.back() != L'\r'))
            wide += L'\r';
        wide += unit;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr)
        return;
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(wide.begin(), wide.end(), units);
    units[wide.size()] = L'\0';
    GlobalUnlock(memory);
    // The clipboard takes data only from a window that opened it.
    HWND owner = Application != nullptr && Application->MainForm() != nullptr ? Application->MainForm()->GetNative().window
                                                                               : nullptr;
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory);
    CloseClipboard();
}

namespace {

std::string SystemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : FromWide(text);
}

// Written whole beside the target, then put in its place: a failure leaves no partial file and
// an existing one as it was.
void WriteWhole(const std::wstring& path, std::span<const std::uint8_t> contents)
{
    const std::wstring partial = path + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    std::size_t written = 0;
    while (error == ERROR_SUCCESS && written < contents.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(file, contents.data() + written, chunk, &done, nullptr) || done == 0)
            error = GetLastError();
        written += done;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file))
        error = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (error == ERROR_SUCCESS && !MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(partial.c_str());
        throw EFileError("Не удалось сохранить файл «" + FromWide(path) + "»: " + SystemMessage(error));
    }
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where the user keeps pictures, or the user's own folder where there is no such folder; empty
// when the system names neither. The shell is loaded with the dialog that needs it, not at start.
std::wstring PicturesFolder()
{
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static HMODULE shell = LoadLibraryW(L"shell32.dll");
    const auto knownFolderPath = shell != nullptr ? reinterpret_cast<KnownFolderPath>(reinterpret_cast<void*>(
                                                        GetProcAddress(shell, "SHGetKnownFolderPath")))
                                                  : nullptr;
    if (knownFolderPath == nullptr)
        return {};
    for (const KNOWNFOLDERID* known : {&FOLDERID_Pictures, &FOLDERID_Profile}) {
        PWSTR path = nullptr;
        const HRESULT found = knownFolderPath(*known, 0, nullptr, &path);
        const std::wstring folder = SUCCEEDED(found) && path != nullptr ? std::wstring(path) : std::wstring();
        CoTaskMemFree(path);
        if (!folder.empty() && IsFolder(folder))
            return folder;
    }
    return {};
}

} // namespace

bool SaveFileAs(std::string_view suggestedName, std::span<const std::uint8_t> contents)
{
    const std::wstring suggested = ToWide(suggestedName);
    std::wstring path(std::max<std::size_t>(suggested.size() + 1, 32768), L'\0');
    std::copy(suggested.begin(), suggested.end(), path.begin());
    // "PNG (*.png)", "*.png", from the suggested name's extension; the lists end in two nulls.
    std::wstring filter;
    std::wstring extension;
    if (const std::size_t dot = suggested.rfind(L'.'); dot != std::wstring::npos && dot + 1 < suggested.size()) {
        extension = suggested.substr(dot + 1);
        std::wstring upper = extension;
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        filter = upper + L" (*." + extension + L")" + L'\0' + L"*." + extension + L'\0';
    }
    filter += L'\0';
    const std::wstring title = ToWide("Сохранить как");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Application != nullptr && Application->MainForm() != nullptr && Application->MainForm()->Visible()
                           ? Application->MainForm()->GetNative().window
                           : nullptr;
    dialog.lpstrFilter = extension.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    // Offered in the pictures folder; from then on the system offers the folder last saved in.
    const std::wstring folder = PicturesFolder();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // The common dialogs bring half the shell's libraries with them: loaded on the first use, not
    // at every start.
    using SaveDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
    static HMODULE dialogs = LoadLibraryW(L"comdlg32.dll");
    const auto getSaveFileName = dialogs != nullptr
                                     ? reinterpret_cast<SaveDialog>(reinterpret_cast<void*>(GetProcAddress(dialogs, "GetSaveFileNameW")))
                                     : nullptr;
    if (getSaveFileName == nullptr)
        throw EFileError("Не удалось открыть окно сохранения: " + SystemMessage(GetLastError()));
    if (!getSaveFileName(&dialog))
        return false;
    path.resize(std::wcslen(path.c_str()));
    WriteWhole(path, contents);
    return true;
}
