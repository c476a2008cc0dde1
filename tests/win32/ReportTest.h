#pragma once

// What the Windows edition's report tests share: the running window's helpers, the fixture with
// the window shown, a chooser of the chart's menu items, and the chart for a report as the
// window composes it and as the clipboard holds it.

#include "tests/win32/WindowTest.h"

#include "model/Curve.h"
#include "platform/numeric/Conversions.h"
#include "tests/support/ScopedSeparator.h"
#include "platform/controls/Report.h"
#include "ui/ChartReport.h"
#include "ui/MainWindowLayout.h"
#include "ui/ValuesTable.h"

#include <commctrl.h>
#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace WineReport {

// --- Helpers --------------------------------------------------------------------------------

// Relative luminance and contrast as the accessibility guidelines define them (WCAG 2), of the
// colours a picture of the screen holds (0xRRGGBB).
inline double Luminance(TColor colour)
{
    const auto linear = [](TColor channel) {
        const double c = static_cast<double>(channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
}

inline double Contrast(TColor first, TColor second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A window's client area in its form's client coordinates.
inline RECT OnForm(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, Win32Window(Form1), reinterpret_cast<POINT*>(&client), 2);
    return client;
}

inline POINT Centre(const RECT& rectangle) { return {(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2}; }

// What the screen shows of a box's field: its client area, inside the sunken edge.
inline TRaster ShownField(HWND box)
{
    const RECT field = OnForm(box);
    return Form1->Snapshot({field.left, field.top, field.right - field.left, field.bottom - field.top});
}

// What a picture of a box's field holds: the field's colour (at its right end, past any text),
// the darkest pixel, and the rectangle of every pixel that is not the field's colour.
struct Field {
    TColor field;
    TColor darkest;
    RECT text;
};

inline Field Measure(const TRaster& shown)
{
    Field measured{shown.Pixel(shown.Width() - 2, shown.Height() / 2), 0, {shown.Width(), shown.Height(), 0, 0}};
    measured.darkest = measured.field;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const TColor pixel = shown.Pixel(x, y);
            if (Luminance(pixel) < Luminance(measured.darkest))
                measured.darkest = pixel;
            if (pixel != measured.field) {
                measured.text.left = std::min<LONG>(measured.text.left, x);
                measured.text.top = std::min<LONG>(measured.text.top, y);
                measured.text.right = std::max<LONG>(measured.text.right, x + 1);
                measured.text.bottom = std::max<LONG>(measured.text.bottom, y + 1);
            }
        }
    }
    return measured;
}

// A mouse's move onto `screen`, where the pointer then rests: the last steps come as the
// mouse's own input, which the window under the pointer hears.
inline void RestPointerAt(POINT screen)
{
    constexpr int Approach = 4;
    SetCursorPos(screen.x - Approach, screen.y);
    Pump(30);
    for (int step = 0; step < Approach; ++step) {
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = 1;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
        SendInput(1, &move, sizeof move);
        Pump(20);
    }
}

inline void ClickAt(POINT screen)
{
    RestPointerAt(screen);
    std::array<INPUT, 2> click{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(static_cast<UINT>(click.size()), click.data(), sizeof(INPUT));
    Pump(100);
}

inline POINT OnScreen(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT middle = Centre(client);
    ClientToScreen(window, &middle);
    return middle;
}

// Polls `condition` through the event loop for up to `milliseconds`.
inline bool Within(int milliseconds, const std::function<bool()>& condition)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > static_cast<DWORD>(milliseconds))
            return false;
        Pump(20);
    }
    return true;
}

// The text of the tool that the tooltip control finds at `point` of `window`'s client area, as
// it would show it there; empty where it finds none.
inline std::string TooltipAt(HWND window, POINT point)
{
    HWND tooltips = Win32Tooltips(*Form1);
    if (tooltips == nullptr)
        return {};
    TTHITTESTINFOW hit{};
    hit.hwnd = window;
    hit.pt = point;
    hit.ti.cbSize = sizeof hit.ti;
    if (SendMessageW(tooltips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)) == FALSE)
        return {};
    std::array<wchar_t, 1024> text{};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hit.ti.hwnd;
    tool.uId = hit.ti.uId;
    tool.lpszText = text.data();
    SendMessageW(tooltips, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return FromWide(text.data());
}

class ReportTest : public Win32WindowTest {
protected:
    void SetUp() override
    {
        Win32WindowTest::SetUp();
        // After the window has read the locale's separator, as the program does at start.
        m_comma.emplace(U',');
        ASSERT_TRUE(Automation::ShowActive(*Form1));
    }

    std::optional<ScopedSeparator> m_comma;
};

// --- Locked and readable --------------------------------------------------------------------

// Locked after a calculation, t1 and t2 read at 4.5 : 1 or more, measured from the pixels the box
// shows: its darkest text pixel against its field. Their text stands where the open box drew
// it, on a field that is not the open box's and lighter than an open box's text, so that it still
// looks locked.

class MenuChooser {
public:
    explicit MenuChooser(int choice)
        : m_choice(choice)
        , m_start(GetTickCount())
    {
        current = this;
        m_timer = SetTimer(nullptr, 0, 30, Tick);
    }
    ~MenuChooser()
    {
        KillTimer(nullptr, m_timer);
        current = nullptr;
    }
    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;

    const std::vector<std::string>& Items() const noexcept { return m_items; }

private:
    static constexpr DWORD Patience = 5000;  // milliseconds

    static BOOL CALLBACK FindMenu(HWND window, LPARAM found)
    {
        if (IsWindowVisible(window) && ClassName(window) == "#32768")
            *reinterpret_cast<HWND*>(found) = window;
        return TRUE;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (current == nullptr || current->m_read)
            return;
        if (GetTickCount() - current->m_start > Patience) {
            EndMenu();
            return;
        }
        current->Read();
    }

    void Read()
    {
        HWND window = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindMenu, reinterpret_cast<LPARAM>(&window));
        auto* menu = window != nullptr ? reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)) : nullptr;
        if (menu == nullptr)
            return;
        m_read = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            std::array<wchar_t, 128> item{};
            GetMenuStringW(menu, static_cast<UINT>(i), item.data(), static_cast<int>(item.size()), MF_BYPOSITION);
            m_items.push_back(FromWide(item.data()));
        }
        for (int i = 0; i <= m_choice; ++i)
            PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(window, WM_KEYDOWN, m_choice < 0 ? VK_ESCAPE : VK_RETURN, 0);
    }

    static inline MenuChooser* current = nullptr;
    int m_choice;
    DWORD m_start;
    UINT_PTR m_timer = 0;
    bool m_read = false;
    std::vector<std::string> m_items;
};

// The chart's context menu, opened where a right click on the chart's middle opens it.
inline void OpenChartsMenu()
{
    const POINT middle = OnScreen(Win32Window(Form1->Image1));
    SendMessageW(Win32Window(Form1->Image1), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Win32Window(Form1->Image1)),
                 MAKELPARAM(middle.x, middle.y));
    Automation::ProcessEvents();
}

inline const std::vector<std::string> ChartsMenu{
    "Копировать",
    "Копировать таблицу значений\tCtrl+Shift+C",
    "Сохранить рисунок…\tCtrl+S",
    "Печать…\tCtrl+P",
};

// --- The chart for a report -----------------------------------------------------------------

// The window's calculations, each recorded as the window records it, for the picture that the
// window composes of them (ChartReport) to be composed here too.
class Recorded {
public:
    // Precondition: the calculation succeeds.
    void Calculate(const char* k, const char* t1 = "5", const char* t2 = "5")
    {
        ::Calculate(k, t1, t2);
        const double kValue = StrToFloat(k);
        m_t1 = m_record.Empty() ? std::string(t1) : m_t1;
        m_t2 = m_record.Empty() ? std::string(t2) : m_t2;
        const TColor colours[] = {clBlack, clGreen, clRed};
        m_record.Add(colours[m_record.Count() % 3], {kValue, StrToFloat(m_t1), StrToFloat(m_t2), m_t1, m_t2}, CurveTable);
    }

    const CurveRecord& Record() const noexcept { return m_record; }

    // The picture of the chart and its texts as the window shows them now.
    TReportPicture Picture() const
    {
        const std::array<std::string, 4> values{Form1->Label16->Caption(), Form1->Label17->Caption(), Form1->Label18->Caption(),
                                                Form1->Label19->Caption()};
        return ChartReport(Form1->Image1->Raster(), m_record, values);
    }

private:
    CurveRecord m_record;
    std::string m_t1;
    std::string m_t2;
};

// The picture on the clipboard, as another program reads its bitmap: null where there is none.
inline std::optional<TRaster> ClipboardPicture()
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<TRaster> picture;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
            if (header->biBitCount == 32 && header->biCompression == BI_RGB && header->biWidth > 0 && header->biHeight != 0) {
                const int width = header->biWidth;
                const int height = std::abs(header->biHeight);
                const auto* rows = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(header) + header->biSize);
                picture.emplace(width, height);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        picture->SetPixel(x, y, rows[(header->biHeight > 0 ? height - 1 - y : y) * width + x] & 0xFFFFFFu);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return picture;
}

// The pixels of `picture` in the rectangle, in layout pixels at `scale`, that are darker than
// a middle grey: a text's ink.
inline int DarkPixels(const TRaster& picture, RECT layout, int scale)
{
    int dark = 0;
    for (int y = static_cast<int>(layout.top) * scale; y < std::min(static_cast<int>(layout.bottom) * scale, picture.Height()); ++y)
        for (int x = static_cast<int>(layout.left) * scale; x < std::min(static_cast<int>(layout.right) * scale, picture.Width()); ++x)
            if (Luminance(picture.Pixel(x, y)) < 0.2)
                ++dark;
    return dark;
}

} // namespace WineReport
