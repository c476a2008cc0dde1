// The screen's resolution, per monitor where the system knows it per monitor (Windows 10's
// per-monitor awareness, version 2, which the manifest asks for), the system's otherwise (the
// system-aware fallback of Windows 7 and 8, which the same manifest gets). The functions of the
// newer systems are looked up, not imported, so that the program still starts on the older.

#include "platform/controls/win32/Native.h"

namespace Win32Backend {

namespace {

template <typename Function>
Function Find(const wchar_t* module, const char* name)
{
    HMODULE library = GetModuleHandleW(module);
    if (library == nullptr)
        library = LoadLibraryW(module);
    return library != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

// shcore's MONITOR_DPI_TYPE: the resolution the user chose for the monitor, scaling included.
constexpr int EffectiveDpi = 0;

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using ParametersForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

struct Functions {
    DpiForWindow dpiForWindow = Find<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
    DpiForSystem dpiForSystem = Find<DpiForSystem>(L"user32.dll", "GetDpiForSystem");
    DpiForMonitor dpiForMonitor = Find<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    AdjustForDpi adjustForDpi = Find<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    ParametersForDpi parametersForDpi = Find<ParametersForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
};

const Functions& System()
{
    static const Functions functions;
    return functions;
}

int Valid(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : SystemDpi(); }

} // namespace

int SystemDpi()
{
    if (System().dpiForSystem != nullptr)
        if (const UINT dpi = System().dpiForSystem(); dpi > 0)
            return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : LayoutDpi;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : LayoutDpi;
}

int WindowDpi(HWND window)
{
    return System().dpiForWindow != nullptr && window != nullptr ? Valid(System().dpiForWindow(window)) : SystemDpi();
}

int MonitorDpi(HMONITOR monitor)
{
    UINT x = 0;
    UINT y = 0;
    if (System().dpiForMonitor != nullptr && monitor != nullptr && SUCCEEDED(System().dpiForMonitor(monitor, EffectiveDpi, &x, &y)))
        return Valid(y);
    return SystemDpi();
}

RECT FrameAround(RECT client, DWORD style, DWORD extendedStyle, int dpi)
{
    if (System().adjustForDpi == nullptr || !System().adjustForDpi(&client, style, FALSE, extendedStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, extendedStyle);
    return client;
}

bool NonClientMetrics(NONCLIENTMETRICSW& metrics, int dpi)
{
    metrics = {};
    metrics.cbSize = sizeof metrics;
    if (System().parametersForDpi != nullptr
        && System().parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        return true;
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
}

} // namespace Win32Backend
