// The chart's readout in the running program under Wine, as a person uses it: the mouse over the
// chart and off it, the box beside the cursor that the pointer passes through, the tooltip held
// back meanwhile, and the keys reaching the chart through the window's loop. What it paints at
// the screen's resolution: ScaleTest.cpp; what a screen reader is told: AccessibilityTest.cpp.

#include "tests/win32/ReportTest.h"

#include "chart/Chart.h"

namespace {

using namespace WineReport;

// The readout's box, as the system finds it among the form's windows; null before the first.
HWND ReadoutBox() { return FindWindowExW(Win32Window(Form1), nullptr, L"TReadoutBox", nullptr); }

RECT OnFormOf(HWND window)
{
    RECT rectangle;
    GetWindowRect(window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, Win32Window(Form1), reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

// The screen point over pixel (x, y) of the chart's raster, shown one to one at this resolution.
POINT OverRaster(int x, int y)
{
    POINT screen{x, y};
    ClientToScreen(Win32Window(Form1->Image1), &screen);
    return screen;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The point whose plotted x lies nearest raster column x, the earlier on a tie, of the last curve
// calculated, as the chart plotted it.
int NearestPlotted(int x)
{
    std::array<TPoint, CurvePointCount> vertices{};
    const int plotted = CurveVertices(CurveTable, vertices);
    int nearest = 1;
    for (int t = 2; t <= plotted; ++t)
        if (std::abs(vertices[static_cast<std::size_t>(t - 1)].x - x) < std::abs(vertices[static_cast<std::size_t>(nearest - 1)].x - x))
            nearest = t;
    return nearest;
}

class ReadoutTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(Win32Dpi(*Form1), 96) << "the raster shown one to one";
        KeepPointerOffTheChart();
        // t1 = t2 = 5: point t is plotted at x = 4t, exactly where t is a multiple of 10.
        Calculate("2");
    }
};

// The mouse resting over the chart reads the point under it, in a box that stands beside the
// cursor inside the window, that the pointer passes through to the chart, and over which no
// tooltip pops; off the chart, the readout goes and the tooltip is back.
TEST_F(ReadoutTest, ThePointerOverTheChartReadsThePointUnderItAndLeavingHidesIt)
{
    RestPointerAt(OverRaster(160, 100));
    ASSERT_TRUE(Within(3000, [] { return !Automation::ReadoutText(*Form1->Image1).empty(); })) << "no readout";
    EXPECT_EQ(Automation::ReadoutText(*Form1->Image1), "t = 40; t/(t1 + t2) = 4\nчёрная (k = 2): U = 0,997521247823334");
    HWND box = ReadoutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(WindowText(box), Automation::ReadoutText(*Form1->Image1)) << "what the box shows";

    const RECT place = OnFormOf(box);
    const RECT chart = OnFormOf(Win32Window(Form1->Image1));
    RECT client;
    GetClientRect(Win32Window(Form1), &client);
    EXPECT_GE(place.left, client.left);
    EXPECT_GE(place.top, client.top);
    EXPECT_LE(place.right, client.right);
    EXPECT_LE(place.bottom, client.bottom);
    // Clear of the cursor and the rings on it, which reach 5 pixels to each side of column 160.
    EXPECT_GT(place.left, chart.left + 160 + 5) << "beside the cursor, on the right where it fits";

    // No tooltip while the readout names the curves.
    Pump(1500);
    HWND tooltips = Win32Tooltips(*Form1);
    EXPECT_TRUE(tooltips == nullptr || !IsWindowVisible(tooltips)) << "the tooltip pops over the readout";

    // Over the box, the pointer is still the chart's: the readout follows it there.
    const POINT overBox = Centre(OnForm(box));
    POINT screen = overBox;
    ClientToScreen(Win32Window(Form1), &screen);
    EXPECT_EQ(WindowFromPoint(screen), Win32Window(Form1->Image1));
    RestPointerAt(screen);
    const int expected = NearestPlotted(overBox.x - chart.left);
    ASSERT_NE(expected, 40);
    EXPECT_TRUE(Within(3000, [expected] {
        return FirstLine(Automation::ReadoutText(*Form1->Image1)).rfind("t = " + std::to_string(expected) + ";", 0) == 0;
    })) << Automation::ReadoutText(*Form1->Image1);

    // Off the chart, on the form's plain face: the system tells the chart the pointer left.
    POINT away{200, 390};
    ClientToScreen(Win32Window(Form1), &away);
    RestPointerAt(away);
    EXPECT_TRUE(Within(3000, [] { return Automation::ReadoutText(*Form1->Image1).empty(); })) << "the readout stays";
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(Form1->Image1->Hint(), Form1->Image1->Description()) << "the tooltip back";
}

// Through the window's own loop, from the keyboard: Ctrl+G takes the focus to the chart from
// wherever it is, the arrows, Home, End and the page keys move the readout, and Tab, Shift+Tab
// and Escape leave it, on from the control the focus came from; Escape does nothing else.
TEST_F(ReadoutTest, TheKeysReachTheChartThroughTheWindowsLoop)
{
    Form1->Edit1->SetFocus();
    struct Step {
        WORD key;
        bool shift;
        bool control;
        const char* focus;
        const char* first;  // the readout's first line; empty for none
    };
    const Step steps[] = {
        {'G', false, true, "Image1", "t = 1; t/(t1 + t2) = 0,1"},
        {VK_RIGHT, false, false, "Image1", "t = 2; t/(t1 + t2) = 0,2"},
        {VK_END, false, false, "Image1", "t = 100; t/(t1 + t2) = 10"},
        {VK_NEXT, false, false, "Image1", "t = 90; t/(t1 + t2) = 9"},
        {VK_LEFT, false, false, "Image1", "t = 89; t/(t1 + t2) = 8,9"},
        {VK_HOME, false, false, "Image1", "t = 1; t/(t1 + t2) = 0,1"},
        {VK_PRIOR, false, false, "Image1", "t = 11; t/(t1 + t2) = 1,1"},
        // On from «k», past the locked t1 and t2.
        {VK_TAB, false, false, "Button1", ""},
        {'G', false, true, "Image1", "t = 11; t/(t1 + t2) = 1,1"},
        {VK_TAB, true, false, "Edit1", ""},
        {'G', false, true, "Image1", "t = 11; t/(t1 + t2) = 1,1"},
        {VK_ESCAPE, false, false, "Edit1", ""},
    };
    const std::string typed = Form1->Edit1->Text();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.focus) + " after key " + std::to_string(step.key));
        Press(step.key, step.shift, step.control);
        EXPECT_EQ(GetFocus(), Window(step.focus));
        EXPECT_EQ(FirstLine(Automation::ReadoutText(*Form1->Image1)), step.first);
    }
    EXPECT_EQ(Form1->Edit1->Text(), typed) << "Escape typed into the box";
    EXPECT_TRUE(IsWindowVisible(Win32Window(Form1)) && IsWindowEnabled(Win32Window(Form1)));
}

// The window ending while the chart has the focus and reads from the keyboard: what the chart's
// windows hear while they go is told to no control that is going, and the box goes with them.
TEST_F(ReadoutTest, TheWindowEndsWhileTheChartReadsFromTheKeyboard)
{
    Form1->Edit1->SetFocus();
    Press('G', false, true);
    ASSERT_EQ(GetFocus(), Window("Image1"));
    ASSERT_NE(Automation::ReadoutText(*Form1->Image1), "");
    HWND box = ReadoutBox();
    ASSERT_NE(box, nullptr);
    Application->DestroyForm(Form1);
    Automation::ProcessEvents();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_FALSE(IsWindow(box));
}

} // namespace
