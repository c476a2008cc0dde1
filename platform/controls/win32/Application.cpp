// The application object on the Win32 API: COM and the common controls started for the
// program, its icon and window classes, the message loop, the executable's path and the
// locale's decimal separator.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/numeric/Conversions.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <string>

using namespace Win32Backend;

namespace Win32Backend {

HINSTANCE Instance()
{
    return Application != nullptr ? Application->GetNative().instance : GetModuleHandleW(nullptr);
}

bool Headless() { return Application != nullptr && Application->GetNative().headless; }

} // namespace Win32Backend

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

// A window class of the program's, with the arrow as its pointer.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr,
                         HICON icon = nullptr, HICON smallIcon = nullptr)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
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

    // The form's class has the program's icon and the button-face colour; the picture and the
    // readout's box paint every pixel of their own.
    RegisterWindowClass(native->instance, FormClass, FormProcedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                        native->icon, native->smallIcon);
    RegisterWindowClass(native->instance, PictureClass, PictureProcedure);
    RegisterWindowClass(native->instance, ReadoutBoxClass, ReadoutBoxProcedure);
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
