// The Windows window at the resolution of its monitor, in the running program under Wine, whose
// prefix gives every monitor the resolution of the run (WINDOW_TEST_DPI, 96 where unset; ctest
// runs these at 96, 120, 144 and 192 pixels per inch, each alone, through tests/win32/at-dpi.sh,
// on screens of several sizes, tests/win32/on-screen.sh): the window laid out at the monitor's
// resolution, or where it would not fit the work area at that, at the largest quarter step below
// it that fits (WINDOW_TEST_EXPECTED_DPI: 168 for 192 on 1280 x 1024); the window and every
// control where the layout puts them, scaled, in a face that scales; every label clear of the
// others and of the chart; the window wholly inside its monitor's work area; the chart enlarged
// by whole pixels, never blurred. And at any resolution, the window laid out again when the
// system says its monitor's resolution changed (WM_DPICHANGED), and back as it was.

#include "tests/win32/WindowTest.h"
#include "tests/win32/ReportTest.h"

#include "chart/Chart.h"
#include "model/Curve.h"
#include "tests/support/ScopedSeparator.h"
#include "ui/MainWindowLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

int RunDpi()
{
    const char* dpi = std::getenv("WINDOW_TEST_DPI");
    return dpi != nullptr && dpi[0] != '\0' ? std::atoi(dpi) : 96;
}

// The resolution the window is laid out at on this run's screen.
int ExpectedDpi()
{
    const char* dpi = std::getenv("WINDOW_TEST_EXPECTED_DPI");
    return dpi != nullptr && dpi[0] != '\0' ? std::atoi(dpi) : RunDpi();
}

int Scaled(int layout, int dpi) { return MulDiv(layout, dpi, 96); }

RECT WorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The outer window for the layout's client area at `dpi`, its frame at `frameDpi`.
SIZE FrameFor(int dpi, int frameDpi)
{
    RECT client{0, 0, Scaled(MainWindowLayout.clientWidth, dpi), Scaled(MainWindowLayout.clientHeight, dpi)};
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Win32Window(Form1), GWL_STYLE));
    if (adjust == nullptr || !adjust(&client, style, FALSE, 0, static_cast<UINT>(frameDpi)))
        AdjustWindowRectEx(&client, style, FALSE, 0);
    return {client.right - client.left, client.bottom - client.top};
}

bool FitsIn(SIZE size, const RECT& area) { return size.cx <= area.right - area.left && size.cy <= area.bottom - area.top; }

// What a monitor of `dpi` gets on this screen: that resolution where the window fits the work
// area at it, otherwise the largest step of 24 (a quarter of 96) below it that fits, at least 96.
int FittingDpi(int dpi)
{
    const RECT area = WorkArea(Win32Window(Form1));
    if (FitsIn(FrameFor(dpi, dpi), area))
        return dpi;
    int step = (dpi - 1) / 24 * 24;
    while (step > 96 && !FitsIn(FrameFor(step, dpi), area))
        step -= 24;
    return std::max(step, 96);
}

// The layout's rectangle on the screen: its edges scaled, so that controls that meet in the
// layout meet there too.
RECT Scaled(const TBounds& layout, int dpi)
{
    return {Scaled(layout.left, dpi), Scaled(layout.top, dpi), Scaled(layout.left + layout.width, dpi),
            Scaled(layout.top + layout.height, dpi)};
}

RECT OnForm(HWND window)
{
    RECT rectangle;
    GetWindowRect(window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, Win32Window(Form1), reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

bool Meet(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", "
           + std::to_string(r.bottom) + ")";
}

bool HasText(TControlKind kind) { return kind == TControlKind::Label || kind == TControlKind::Edit || kind == TControlKind::Button; }

// The window and every control at `dpi`: boxes, buttons, the picture and the bevel on their
// scaled rectangles, each label at its scaled corner and in whole lines (a wrapping one at least
// as wide as scaled: a word wider than that widens it), every text in one face that scales, at
// the layout's size scaled or as little below it as keeps the layout's lines.
void ExpectLaidOutAt(int dpi)
{
    EXPECT_EQ(Win32Dpi(*Form1), dpi);
    RECT client;
    GetClientRect(Win32Window(Form1), &client);
    EXPECT_EQ(client.right, Scaled(MainWindowLayout.clientWidth, dpi));
    EXPECT_EQ(client.bottom, Scaled(MainWindowLayout.clientHeight, dpi));
    const std::wstring face = FontOf(Win32Window(Form1->Edit1)).lfFaceName;
    for (const TControlDescription& row : MainWindowLayout.controls) {
        SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(dpi) + " dpi");
        HWND window = Form1->FindControl<TControl>(row.name) != nullptr ? Win32Window(Form1->FindControl<TControl>(row.name)) : nullptr;
        ASSERT_NE(window, nullptr);
        const RECT shown = OnForm(window);
        const RECT scaled = Scaled(row.bounds, dpi);
        if (row.kind == TControlKind::Label) {
            EXPECT_EQ(shown.left, scaled.left);
            EXPECT_EQ(shown.top, scaled.top);
            EXPECT_EQ((shown.bottom - shown.top) % Realized(window).tmHeight, 0) << "whole lines";
            if (row.options.wordWrap) {
                EXPECT_GE(shown.right, scaled.right);
            }
        } else {
            EXPECT_TRUE(EqualRect(&shown, &scaled)) << Describe(shown) << " is not " << Describe(scaled);
        }
        if (!HasText(row.kind))
            continue;
        const LOGFONTW font = FontOf(window);
        EXPECT_EQ(std::wstring(font.lfFaceName), face) << "one face for the whole window";
        EXPECT_EQ(font.lfWeight, row.options.bold ? FW_BOLD : FW_NORMAL);
        const int size = Scaled(MainWindowLayout.fontPixelSize, dpi);
        EXPECT_LE(-font.lfHeight, size);
        if (dpi != 96) {
            EXPECT_GE(-font.lfHeight * 100, size * 80) << "no more than a fifth below the layout's size";
            EXPECT_NE(Realized(window).tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0) << "a face that scales";
        }
    }
}

// Every label clear of every other label and of the picture, and inside the bevel, wherever the
// layout has it so.
void ExpectLabelsClear()
{
    const auto& rows = MainWindowLayout.controls;
    const TControlDescription* bevel = nullptr;
    const TControlDescription* picture = nullptr;
    for (const TControlDescription& row : rows) {
        if (row.kind == TControlKind::Bevel)
            bevel = &row;
        if (row.kind == TControlKind::Image)
            picture = &row;
    }
    ASSERT_NE(bevel, nullptr);
    ASSERT_NE(picture, nullptr);
    const auto layoutRect = [](const TBounds& b) { return RECT{b.left, b.top, b.left + b.width, b.top + b.height}; };
    const auto shownRect = [](std::string_view name) { return OnForm(Win32Window(Form1->FindControl<TControl>(name))); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != TControlKind::Label)
            continue;
        SCOPED_TRACE(std::string(rows[i].name));
        const RECT shown = shownRect(rows[i].name);
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].kind != TControlKind::Label || Meet(layoutRect(rows[i].bounds), layoutRect(rows[j].bounds)))
                continue;
            EXPECT_FALSE(Meet(shown, shownRect(rows[j].name))) << "runs into " << rows[j].name << ": " << Describe(shown);
        }
        if (!Meet(layoutRect(rows[i].bounds), layoutRect(picture->bounds))) {
            EXPECT_FALSE(Meet(shown, shownRect(picture->name))) << "runs into the chart: " << Describe(shown);
        }
        if (Inside(layoutRect(rows[i].bounds), layoutRect(bevel->bounds))) {
            EXPECT_TRUE(Inside(shown, shownRect(bevel->name))) << "leaves the legend's frame: " << Describe(shown);
        }
    }
}

// What the screen shows: the window, and the chart on it, wholly on the screen, whatever the scale.
void ExpectChartOnScreen()
{
    RECT chart;
    GetWindowRect(Win32Window(Form1->Image1), &chart);
    EXPECT_TRUE(Inside(chart, WorkArea(Win32Window(Form1)))) << Describe(chart);
}

// The chart on the screen, enlarged from the raster by the nearest pixel: every pixel shown is a
// pixel of the raster from where it falls (within one of the exact position, which the system
// rounds its own way), so no colour is one the raster lacks; at a whole scale, each raster pixel
// is a block of exactly that many.
void ExpectChartSharp()
{
    ExpectChartOnScreen();
    KeepPointerOffTheChart();
    const TRaster& raster = Form1->Image1->Raster();
    const TRaster shown = Form1->Snapshot(Form1->Image1->Bounds());
    RECT picture;
    GetClientRect(Win32Window(Form1->Image1), &picture);
    ASSERT_EQ(shown.Width(), picture.right);
    ASSERT_EQ(shown.Height(), picture.bottom);
    std::set<TColor> colours;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            colours.insert(raster.Pixel(x, y));
    const bool whole = shown.Width() % raster.Width() == 0 && shown.Height() % raster.Height() == 0;
    int unlike = 0;
    int foreign = 0;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const TColor pixel = shown.Pixel(x, y);
            foreign += colours.count(pixel) == 0 ? 1 : 0;
            const int sx = x * raster.Width() / shown.Width();
            const int sy = y * raster.Height() / shown.Height();
            bool found = false;
            for (int dy = whole ? 0 : -1; dy <= (whole ? 0 : 1) && !found; ++dy)
                for (int dx = whole ? 0 : -1; dx <= (whole ? 0 : 1) && !found; ++dx)
                    found = sx + dx >= 0 && sx + dx < raster.Width() && sy + dy >= 0 && sy + dy < raster.Height()
                           && raster.Pixel(sx + dx, sy + dy) == pixel;
            unlike += found ? 0 : 1;
        }
    }
    EXPECT_EQ(foreign, 0) << "pixels of a colour the raster has not: blended";
    EXPECT_EQ(unlike, 0) << "pixels unlike the raster where they fall";
}

class Win32ScaleTest : public Win32WindowTest {};

// How far a box's text stands from its top and bottom edges: the rows of its window above the
// first row of ink and below the last, its edge included.
struct TextGaps {
    int above;
    int below;
};

TextGaps GapsOf(HWND box)
{
    RECT frame;
    GetWindowRect(box, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // Inside the edges, which are dark lines themselves.
    int first = -1;
    int last = -1;
    for (int y = 3; y < height - 3; ++y)
        for (int x = 4; x < width / 2; ++x) {
            const COLORREF pixel = GetPixel(memory, x, y);
            if ((GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel)) / 3 < 128) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return {first, height - 1 - last};
}

// The manifest's awareness, as the system took it: each monitor's resolution. The manifest asks
// for version 2 first, then version 1 (Windows 10 before its Creators Update); Wine 8 knows only
// version 1, and takes that.
TEST_F(Win32ScaleTest, TheWindowIsAwareOfEachMonitorsResolution)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    using WindowContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using Awareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto windowContext
        = reinterpret_cast<WindowContext>(reinterpret_cast<void*>(GetProcAddress(user, "GetWindowDpiAwarenessContext")));
    const auto awareness
        = reinterpret_cast<Awareness>(reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_NE(windowContext, nullptr);
    ASSERT_NE(awareness, nullptr);
    EXPECT_EQ(awareness(windowContext(Win32Window(Form1))), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST_F(Win32ScaleTest, TheWindowAndItsControlsAreLaidOutAtTheMonitorsResolutionOrTheLargestThatFits)
{
    ExpectLaidOutAt(ExpectedDpi());
    EXPECT_EQ(FittingDpi(RunDpi()), ExpectedDpi()) << "the run's expectation and the screen disagree";
}

TEST_F(Win32ScaleTest, EveryLabelStandsClearOfTheOthersAndOfTheChart)
{
    ExpectLabelsClear();
}

// Where the layout's position, scaled for the monitor, leaves the window inside its monitor's
// work area, it opens there; otherwise it is moved in the least that keeps it inside.
TEST_F(Win32ScaleTest, TheWindowOpensWhollyInsideItsMonitorsWorkArea)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    HWND form = Win32Window(Form1);
    RECT frame;
    GetWindowRect(form, &frame);
    const RECT area = WorkArea(form);
    const int dpi = RunDpi();
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    SCOPED_TRACE("the window at " + Describe(frame) + ", the work area " + Describe(area));
    EXPECT_TRUE(Inside(frame, area));
    const LONG left = std::clamp<LONG>(Scaled(MainWindowLayout.left, dpi), area.left, area.right - width);
    const LONG top = std::clamp<LONG>(Scaled(MainWindowLayout.top, dpi), area.top, area.bottom - height);
    EXPECT_EQ(frame.left, left);
    EXPECT_EQ(frame.top, top);
}

TEST_F(Win32ScaleTest, TheChartIsEnlargedByWholePixelsAndNeverBlurred)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("2");
    ExpectChartSharp();
}

// The chart for a report, copied, is its picture at the whole scale nearest the window's (2 at
// 150 %): each raster pixel a block of whole pixels, the texts drawn at that scale rather than
// enlarged.
TEST_F(Win32ScaleTest, TheChartForAReportIsCopiedAtTheWholeScaleNearestTheWindows)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U',');
    WineReport::Recorded recorded;
    recorded.Calculate("2", "1", "2");
    recorded.Calculate("0,5");
    EXPECT_DOUBLE_EQ(Form1->ScreenScale(), ExpectedDpi() / 96.0);
    const int scale = ReportScale(ExpectedDpi() / 96.0);
    Form1->Image1->SetFocus();
    Pump(20);
    Press('C', false, true);
    const std::optional<TRaster> copied = WineReport::ClipboardPicture();
    ASSERT_TRUE(copied.has_value()) << "no bitmap on the clipboard";
    const TReportPicture report = recorded.Picture();
    ASSERT_EQ(copied->Width(), report.width * scale);
    ASSERT_EQ(copied->Height(), report.height * scale);
    const TRaster& chart = Form1->Image1->Raster();
    for (int y = 0; y < chart.Height(); ++y)
        for (int x = 0; x < chart.Width(); ++x)
            for (int i = 0; i < scale * scale; ++i)
                ASSERT_EQ(copied->Pixel((report.rasterLeft + x) * scale + i % scale, (report.rasterTop + y) * scale + i / scale),
                          chart.Pixel(x, y))
                    << "the chart's pixel " << x << ", " << y;
    bool finerThanBlocks = scale == 1;
    for (const TReportText& text : report.texts) {
        SCOPED_TRACE(text.text);
        const RECT line{text.left, text.top, text.left + 40, text.top + 13};
        EXPECT_GT(WineReport::DarkPixels(*copied, line, scale), 10 * scale);
        for (int y = line.top * scale; y + scale <= line.bottom * scale; y += scale)
            for (int x = line.left * scale; x + scale <= line.right * scale && x + scale <= copied->Width(); x += scale)
                for (int i = 0; i < scale * scale && !finerThanBlocks; ++i)
                    finerThanBlocks = copied->Pixel(x + i % scale, y + i / scale) != copied->Pixel(x, y);
    }
    EXPECT_TRUE(finerThanBlocks) << "the texts are the layout's, enlarged";
}

// --- The readout over the chart -------------------------------------------------------------

constexpr TColor CursorColour = 0x1F5FBF;

std::vector<TColor> PixelsOf(const TRaster& raster)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            pixels.push_back(raster.Pixel(x, y));
    return pixels;
}

// The readout of t = 40 of the curve for k = 2, t1 = t2 = 5 (plotted at x = 160), from the
// keyboard, with the pointer off the chart.
void ReadPointFortyFromTheKeyboard()
{
    ExpectChartOnScreen();
    KeepPointerOffTheChart();
    Form1->Edit1->SetFocus();
    Press('G', false, true);
    Press(VK_END);
    for (int page = 0; page < 6; ++page)
        Press(VK_NEXT);
    const std::string text = Automation::ReadoutText(*Form1->Image1);
    ASSERT_EQ(text.substr(0, text.find('\n')), "t = 40; t/(t1 + t2) = 4");
}

HWND ReadoutBox() { return FindWindowExW(Win32Window(Form1), nullptr, L"TReadoutBox", nullptr); }

// The window's first pixel, along one axis, that shows raster pixel `index`: each window pixel
// shows the raster pixel it falls in, enlarged by the nearest pixel.
int FirstShown(int index, int raster, int shown) { return (index * shown + raster - 1) / raster; }

// Over the raster and never in it, at the monitor's resolution: the cursor a column of whole
// window pixels over exactly those that show its raster column, the ring round the point as GDI
// draws it, white inside, with no colour blended anywhere; the box beside them, inside the
// window. Escape takes it all away, and the chart is the raster again.
TEST_F(Win32ScaleTest, TheReadoutIsPaintedOverTheChartInWholePixelsAndNeverInTheRaster)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("2");
    const std::vector<TColor> drawn = PixelsOf(Form1->Image1->Raster());
    ReadPointFortyFromTheKeyboard();

    const TRaster& chart = Form1->Image1->Raster();
    const TRaster shown = Form1->Snapshot(Form1->Image1->Bounds());
    EXPECT_EQ(PixelsOf(chart), drawn) << "the readout entered the raster";
    const int width = shown.Width();
    const int height = shown.Height();
    const double scale = static_cast<double>(width) / chart.Width();
    // The box stands over the chart, beside the cursor: its pixels are the box's.
    RECT box = OnForm(ReadoutBox());
    RECT picture = OnForm(Win32Window(Form1->Image1));
    OffsetRect(&box, -picture.left, -picture.top);
    const auto inBox = [&box](int x, int y) { return PtInRect(&box, POINT{x, y}) != FALSE; };

    std::array<TPoint, CurvePointCount> vertices{};
    ASSERT_EQ(CurveVertices(CurveTable, vertices), CurvePointCount);
    const TPoint vertex = vertices[39];
    ASSERT_EQ(vertex.x, 160);
    const POINT centre{FirstShown(vertex.x + 1, chart.Width(), width), FirstShown(vertex.y + 1, chart.Height(), height)};
    const double reach = 4.25 * scale + 1.5;
    const int outer = static_cast<int>(std::lround(4.25 * scale));

    std::set<TColor> colours(drawn.begin(), drawn.end());
    int blended = 0;
    int strayCursor = 0;
    int unlikeAway = 0;
    for (int x = 0; x < width; ++x) {
        const bool cursorColumn = x * chart.Width() / width == vertex.x;
        int cursor = 0;
        for (int y = 0; y < height; ++y) {
            if (inBox(x, y))
                continue;
            const TColor pixel = shown.Pixel(x, y);
            if (pixel == CursorColour) {
                ++cursor;
                continue;
            }
            blended += colours.count(pixel) == 0 ? 1 : 0;
            const int sx = x * chart.Width() / width;
            const int sy = y * chart.Height() / height;
            bool like = false;
            for (int dy = -1; dy <= 1 && !like; ++dy)
                for (int dx = -1; dx <= 1 && !like; ++dx)
                    like = sx + dx >= 0 && sx + dx < chart.Width() && sy + dy >= 0 && sy + dy < chart.Height()
                           && chart.Pixel(sx + dx, sy + dy) == pixel;
            if (!like && std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) > reach)
                ++unlikeAway;
        }
        if (cursorColumn) {
            EXPECT_GE(cursor, height - 2 * outer - 2) << "column " << x << " shows the cursor's raster column";
        } else {
            strayCursor += cursor;
        }
    }
    EXPECT_EQ(blended, 0) << "pixels of a colour neither the raster nor the cursor has";
    EXPECT_EQ(strayCursor, 0) << "the cursor's colour off its column";
    EXPECT_EQ(unlikeAway, 0) << "pixels unlike the raster away from the cursor and the ring";

    // The ring: white round the point, in the curve's colour above and below it.
    EXPECT_EQ(shown.Pixel(centre.x, centre.y), clWhite);
    EXPECT_EQ(shown.Pixel(centre.x - 1, centre.y - 1), clWhite);
    const auto lineAt = [&](int from, int to) {
        for (int y = std::min(from, to); y <= std::max(from, to); ++y)
            for (int x = centre.x - 1; x <= centre.x; ++x)
                if (y >= 0 && y < height && shown.Pixel(x, y) == clBlack)
                    return true;
        return false;
    };
    EXPECT_TRUE(lineAt(centre.y - outer - 1, centre.y - outer + 2)) << "the ring's top";
    EXPECT_TRUE(lineAt(centre.y + outer - 2, centre.y + outer)) << "the ring's bottom";

    // The box: inside the window, clear of the cursor and the ring.
    RECT client;
    GetClientRect(Win32Window(Form1), &client);
    const RECT onForm = OnForm(ReadoutBox());
    EXPECT_TRUE(Inside(onForm, client)) << Describe(onForm);
    EXPECT_GT(box.left, centre.x + reach) << "over the ring";

    Press(VK_ESCAPE);
    EXPECT_EQ(Automation::ReadoutText(*Form1->Image1), "");
    EXPECT_FALSE(IsWindowVisible(ReadoutBox()));
    ExpectChartSharp();
}

// The system announcing a new resolution while the readout shows: its box is made again in the
// form's new font, beside the cursor where it now stands, and back as it was.
TEST_F(Win32ScaleTest, AnnouncedANewResolutionTheReadoutsBoxIsPlacedAgainInTheNewFont)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("2");
    ReadPointFortyFromTheKeyboard();
    HWND form = Win32Window(Form1);
    const int first = Win32Dpi(*Form1);
    // Up from 100 %, down from any other: up, the window may not fit a small screen (1024 x 768
    // at 150 %) and stay at the resolution it had.
    const int second = first == 96 ? 144 : 96;
    RECT frame;
    GetWindowRect(form, &frame);
    const RECT before = OnForm(ReadoutBox());

    SIZE asked{};
    SendMessageW(form, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(second), reinterpret_cast<LPARAM>(&asked));
    const RECT suggested{frame.left, frame.top, frame.left + asked.cx, frame.top + asked.cy};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(second, second), reinterpret_cast<LPARAM>(&suggested));
    Pump(100);
    // Laid out at the new resolution, or at the largest quarter step below it where the window
    // would not fit the monitor at that.
    const int laidOut = Win32Dpi(*Form1);
    ASSERT_NE(laidOut, first) << "the window was not laid out again";
    const RECT after = OnForm(ReadoutBox());
    const RECT picture = OnForm(Win32Window(Form1->Image1));
    RECT client;
    GetClientRect(form, &client);
    EXPECT_TRUE(Inside(after, client)) << Describe(after);
    EXPECT_GT(after.left, picture.left + Scaled(160 + 5, laidOut)) << "beside the cursor";
    const double ratio = static_cast<double>(after.bottom - after.top) / (before.bottom - before.top);
    EXPECT_NEAR(ratio, static_cast<double>(laidOut) / first, 0.25 * laidOut / first) << "the lines in the new font";

    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(first, first), reinterpret_cast<LPARAM>(&frame));
    Pump(100);
    const RECT back = OnForm(ReadoutBox());
    EXPECT_TRUE(EqualRect(&back, &before)) << Describe(back) << " was " << Describe(before);
}

// What a control shows of the layout, to compare the window with itself.
struct Shown {
    RECT rectangle;
    LOGFONTW font;
    std::wstring text;
    friend bool operator==(const Shown& a, const Shown& b)
    {
        return EqualRect(&a.rectangle, &b.rectangle) && a.text == b.text
               && std::memcmp(&a.font, &b.font, sizeof a.font) == 0;
    }
};

std::vector<Shown> EveryControl()
{
    std::vector<Shown> shown;
    for (const auto& control : Form1->Controls()) {
        HWND window = Win32Window(control.get());
        shown.push_back({OnForm(window), FontOf(window), ReadWindowText(window)});
    }
    return shown;
}

// As Windows announces a move to a monitor of another resolution, or a change of the scale: the
// size the window asks for there is its client area's, scaled exactly for the largest scale that
// fits, with the frame; the system's suggested rectangle is then taken where it is inside the
// work area (its client area the layout's, scaled), and every control and font made again for
// the new resolution, the chart as sharp as at start. Back on the first resolution, the window is
// as it was, to the pixel.
TEST_F(Win32ScaleTest, AnnouncedANewResolutionTheWindowIsLaidOutAgainAndBackAsItWas)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("2");
    HWND form = Win32Window(Form1);
    const int first = RunDpi();
    // Up from 100 %, down from any other: up, the window may not fit a small screen (1024 x 768
    // at 150 %) and stay at the resolution it had.
    const int second = first == 96 ? 144 : 96;
    const int laidOut = FittingDpi(second);
    RECT before;
    GetWindowRect(form, &before);
    const std::vector<Shown> controls = EveryControl();

    SIZE asked{};
    ASSERT_NE(SendMessageW(form, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(second), reinterpret_cast<LPARAM>(&asked)), 0);
    const SIZE expected = FrameFor(laidOut, second);
    EXPECT_EQ(asked.cx, expected.cx);
    EXPECT_EQ(asked.cy, expected.cy);

    const RECT suggested{before.left, before.top, before.left + asked.cx, before.top + asked.cy};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(second, second), reinterpret_cast<LPARAM>(&suggested));
    Pump(100);
    // Where the system draws the frame at that resolution the window is the suggested rectangle;
    // Wine draws every frame at its own one, and the window is then as much larger or smaller as
    // keeps its client area.
    RECT after;
    GetWindowRect(form, &after);
    const RECT area = WorkArea(form);
    EXPECT_EQ(after.left, std::min(suggested.left, area.right - asked.cx));
    EXPECT_EQ(after.top, std::min(suggested.top, area.bottom - asked.cy));
    ExpectLaidOutAt(laidOut);
    ExpectLabelsClear();
    ExpectChartSharp();

    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(first, first), reinterpret_cast<LPARAM>(&before));
    Pump(100);
    RECT back;
    GetWindowRect(form, &back);
    EXPECT_TRUE(EqualRect(&back, &before)) << Describe(back) << " was " << Describe(before);
    EXPECT_EQ(Win32Dpi(*Form1), ExpectedDpi());
    const std::vector<Shown> again = EveryControl();
    ASSERT_EQ(again.size(), controls.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(again[i] == controls[i]) << Form1->Controls()[i]->Name() << ": " << Describe(again[i].rectangle)
                                             << " was " << Describe(controls[i].rectangle);
    ExpectChartSharp();
}

// A box's text keeps its place in the box at every resolution: the rows the text leaves free
// are shared between above and below it as at another resolution, within a pixel (the fonts
// differ: MS Sans Serif at 96, a face that scales elsewhere, a little smaller than scaled), and
// both gaps grow with the resolution. The system's box keeps the gap above as it is and gives all
// the rest below.
TEST_F(Win32ScaleTest, TheTextOfABoxStandsInItAsAtAnyOtherResolution)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    // A box without the focus: the caret is as high as the line, not its digits.
    Form1->Edit3->SetText("8");
    Pump(100);
    HWND form = Win32Window(Form1);
    HWND box = Win32Window(Form1->Edit3);
    const int first = Win32Dpi(*Form1);
    const TextGaps here = GapsOf(box);
    ASSERT_GT(here.above, 0) << "no text seen in the box";
    const int other = first == 96 ? 192 : 96;
    RECT before;
    GetWindowRect(form, &before);
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&before));
    Pump(100);
    const int second = Win32Dpi(*Form1);
    ASSERT_NE(second, first);
    const TextGaps there = GapsOf(box);
    SCOPED_TRACE("at " + std::to_string(first) + ": " + std::to_string(here.above) + " above, " + std::to_string(here.below)
                 + " below; at " + std::to_string(second) + ": " + std::to_string(there.above) + " above, "
                 + std::to_string(there.below) + " below");
    const double share = static_cast<double>(here.above) / (here.above + here.below);
    EXPECT_NEAR(there.above, (there.above + there.below) * share, 1.0);
    const int larger = second > first ? 1 : -1;
    EXPECT_GT((there.above - here.above) * larger, 0) << "the gap above grows with the resolution";
    EXPECT_GT((there.below - here.below) * larger, 0) << "the gap below grows with the resolution";
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(RunDpi(), RunDpi()), reinterpret_cast<LPARAM>(&before));
    Pump(100);
    const TextGaps back = GapsOf(box);
    EXPECT_EQ(back.above, here.above);
    EXPECT_EQ(back.below, here.below);
}

// A resolution at which the window would be larger than the work area (twice, then three times
// the run's, or more): the window takes the largest quarter step below it that fits, and stands
// wholly inside the work area, moved in the least from the suggested rectangle. While the user
// drags it, it stays where the drag has it until let go, and is moved onto its monitor then.
TEST_F(Win32ScaleTest, AnnouncedAResolutionTooLargeForTheScreenTheWindowTakesTheLargestScaleThatFits)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    HWND form = Win32Window(Form1);
    const RECT area = WorkArea(form);
    int large = 2 * RunDpi();
    while (FitsIn(FrameFor(large, large), area))
        large += 96;
    const int laidOut = FittingDpi(large);
    ASSERT_LT(laidOut, large);
    EXPECT_EQ(laidOut % 24, 0) << "a quarter step";
    EXPECT_FALSE(FitsIn(FrameFor(laidOut + 24, large), area)) << "the largest that fits";

    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "dragged there" : "announced");
        RECT before;
        GetWindowRect(form, &before);
        SIZE asked{};
        ASSERT_NE(SendMessageW(form, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(large), reinterpret_cast<LPARAM>(&asked)), 0);
        // Suggested off the work area's bottom right, as a drag across monitors leaves it.
        const RECT suggested{area.right - asked.cx / 2, area.bottom - asked.cy / 2, area.right - asked.cx / 2 + asked.cx,
                             area.bottom - asked.cy / 2 + asked.cy};
        if (dragged)
            SendMessageW(form, WM_ENTERSIZEMOVE, 0, 0);
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(large, large), reinterpret_cast<LPARAM>(&suggested));
        Pump(100);
        RECT frame;
        GetWindowRect(form, &frame);
        if (dragged) {
            EXPECT_EQ(frame.left, suggested.left) << "where the drag has it";
            EXPECT_EQ(frame.top, suggested.top);
            SendMessageW(form, WM_EXITSIZEMOVE, 0, 0);
            Pump(100);
            GetWindowRect(form, &frame);
        }
        SCOPED_TRACE("the window at " + Describe(frame) + ", the work area " + Describe(area));
        EXPECT_EQ(Win32Dpi(*Form1), laidOut);
        EXPECT_TRUE(Inside(frame, area));
        // Moved in no further than it must: announced, to where the size asked for meets the
        // area's edges (Wine draws the frame at the prefix's resolution, not the window's, and
        // the window is then smaller than asked, by the frame's difference); let go, the window
        // as it is against them.
        if (dragged) {
            EXPECT_EQ(frame.right, area.right);
            EXPECT_EQ(frame.bottom, area.bottom);
        } else {
            EXPECT_EQ(frame.left, area.right - asked.cx);
            EXPECT_EQ(frame.top, area.bottom - asked.cy);
        }
        RECT client;
        GetClientRect(form, &client);
        EXPECT_EQ(client.right, Scaled(MainWindowLayout.clientWidth, laidOut));
        ExpectLabelsClear();

        const RECT home{before.left, before.top, before.left + (before.right - before.left),
                        before.top + (before.bottom - before.top)};
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(RunDpi(), RunDpi()), reinterpret_cast<LPARAM>(&home));
        Pump(100);
        EXPECT_EQ(Win32Dpi(*Form1), ExpectedDpi());
    }
}

} // namespace
