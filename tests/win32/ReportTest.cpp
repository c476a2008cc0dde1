// What a student at the lab PC needs of the Windows window beyond the commands, in the running
// program under Wine: the locked t1 and t2 still readable and still locked, the tooltips (over
// the disabled boxes too), the focus back in the k box after a clear, an error box as wide as
// its caption, and the table of the last curve on the clipboard from anywhere in the window or
// the chart's menu. Saving the chart: SaveTest.cpp.

#include "tests/win32/ReportTest.h"

namespace {

using namespace WineReport;

TEST_F(ReportTest, LockedTimesAreDrawnReadablyWhereTheOpenBoxDrewThem)
{
    Form1->Edit2->SetText("5");
    Form1->Edit3->SetText("5");
    Pump(50);
    const Field open = Measure(ShownField(Window("Edit2")));
    ASSERT_LT(open.text.left, open.text.right) << "the open box shows its text";

    Calculate("2");
    ASSERT_FALSE(Form1->Edit2->Enabled());
    Pump(50);
    for (std::string_view name : {"Edit2", "Edit3"}) {
        SCOPED_TRACE(std::string(name));
        const Field locked = Measure(ShownField(Window(name)));
        EXPECT_GE(Contrast(locked.darkest, locked.field), 4.5);
        EXPECT_LT(Contrast(locked.darkest, locked.field), Contrast(open.darkest, open.field)) << "lighter than open text";
        EXPECT_NE(locked.field, open.field) << "the field of a disabled box";
        EXPECT_EQ(locked.text.left, open.text.left);
        EXPECT_EQ(locked.text.top, open.text.top);
        EXPECT_EQ(locked.text.right, open.text.right);
        EXPECT_EQ(locked.text.bottom, open.text.bottom);
    }
}

// Painted readably, the locked boxes are still disabled windows: a click does not give them the
// focus, typing does not reach them, and Tab passes over them.
TEST_F(ReportTest, LockedTimesTakeNeitherFocusNorTyping)
{
    Calculate("2");
    Form1->Edit1->SetFocus();
    ClickAt(OnScreen(Window("Edit2")));
    EXPECT_EQ(GetFocus(), Window("Edit1"));
    Press('7');
    EXPECT_EQ(Form1->Edit2->Text(), "5");
    EXPECT_NE(Form1->Edit1->Text().find('7'), std::string::npos) << "typed where the focus stayed";
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Window("Button1"));
}

// --- Tooltips -------------------------------------------------------------------------------

// Each hint is a tool of the form's tooltip control twice: on the control's own window, and on
// its rectangle of the form, where the form hears the mouse while the control is disabled.
TEST_F(ReportTest, TheTooltipControlKnowsEachHintOnTheControlAndOnItsPlaceInTheForm)
{
    Calculate("1", "1", "2");
    struct Row {
        const char* name;
        std::string hint;
    };
    const Row rows[] = {
        {"Edit2", "t1 и t2 не меняются до нажатия «Очистить»"},
        {"Edit3", "t1 и t2 не меняются до нажатия «Очистить»"},
        {"Label16", "8,33333333333333"},
        {"Label17", "16,6666666666667"},
        {"Label18", "25"},
        {"Label19", "33,3333333333333"},
        {"Image1", "Кривых: 1; t1 = 1; t2 = 2. Чёрная: k = 1. "
                   "Под осью t/(t1 + t2): 8,33333333333333; 16,6666666666667; 25; 33,3333333333333. "
                   "Значения в точках: Ctrl+G, затем стрелки."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HWND window = Window(row.name);
        RECT own;
        GetClientRect(window, &own);
        EXPECT_EQ(TooltipAt(window, Centre(own)), row.hint);
        EXPECT_EQ(TooltipAt(Win32Window(Form1), Centre(OnForm(window))), row.hint);
    }
    EXPECT_EQ(TooltipAt(Win32Window(Form1), Centre(OnForm(Window("Button1")))), "") << "a control without a hint";

    Automation::Click(*Form1->Button2);
    for (const char* name : {"Edit2", "Edit3", "Label16", "Label19"}) {
        EXPECT_EQ(TooltipAt(Window(name), {1, 1}), "") << name;
        EXPECT_EQ(TooltipAt(Win32Window(Form1), Centre(OnForm(Window(name)))), "") << name;
    }
    EXPECT_EQ(TooltipAt(Win32Window(Form1), Centre(OnForm(Window("Image1")))),
              "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.");
}

// A person's pointer resting on a locked box: the box, disabled, gets no mouse input, yet the
// tooltip pops up beside the pointer with the reason, and goes when the pointer leaves. Over the
// chart the same, while it has no curve: once it has, the readout shows there instead.
TEST_F(ReportTest, TheTooltipPopsOverALockedBoxWhereThePointerRests)
{
    struct Row {
        const char* name;
        bool calculated;
    };
    for (const Row& row : {Row{"Image1", false}, Row{"Edit2", true}}) {
        const std::string_view name = row.name;
        SCOPED_TRACE(std::string(name));
        if (row.calculated)
            Calculate("2");
        HWND tooltips = Win32Tooltips(*Form1);
        ASSERT_NE(tooltips, nullptr);
        const POINT pointer = OnScreen(Window(name));
        RestPointerAt(pointer);
        ASSERT_TRUE(Within(3000, [&] { return IsWindowVisible(tooltips) != FALSE; })) << "no tooltip";
        EXPECT_EQ(WindowText(tooltips), Form1->FindControl<TControl>(name)->Hint());
        RECT tip;
        GetWindowRect(tooltips, &tip);
        EXPECT_GE(tip.top, pointer.y) << "below the pointer";
        EXPECT_LT(std::abs(tip.left - pointer.x), 100) << "beside it";

        // On the form's plain face, where there is no tool.
        POINT away{200, 390};
        ClientToScreen(Win32Window(Form1), &away);
        RestPointerAt(away);
        EXPECT_TRUE(Within(3000, [&] { return IsWindowVisible(tooltips) == FALSE; })) << "the tooltip stays";
    }
}

// --- The focus after a clear ----------------------------------------------------------------

// «Очистить», pressed from the keyboard, starts over in the k box, so that the next Tab goes
// to t1, not to «Выход», and typing goes into k.
TEST_F(ReportTest, AfterAClearTheFocusIsInTheKBox)
{
    Calculate("2");
    Form1->Button2->SetFocus();
    Press(VK_SPACE);
    EXPECT_TRUE(Form1->Edit2->Enabled());
    EXPECT_EQ(GetFocus(), Window("Edit1"));
    EXPECT_EQ(Form1->ActiveControl(), Form1->Edit1);
    Press('3');
    EXPECT_EQ(Form1->Edit1->Text(), "3");
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Window("Edit2"));
}

// --- The error box --------------------------------------------------------------------------

// The title bar writes the caption in its own font beside the close box: the box is at least
// that wide, whatever the message. Widened, it keeps its message and button inside, the button
// not stranded at one side.
TEST_F(ReportTest, TheErrorBoxIsAsWideAsItsCaptionNeeds)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    const std::wstring title = ToWide(TestTitle);
    SIZE caption{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &caption);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);

    for (const char* message : {"!", "'' is not a valid floating point value"}) {
        SCOPED_TRACE(message);
        const Automation::BoxCatcher catcher;
        Form1->Button1->OnClick = [message] { throw Exception(message); };
        Automation::Click(*Form1->Button1);
        Automation::ProcessEvents();
        ASSERT_EQ(Win32Boxes(catcher).size(), 1u);
        const Win32ShownBox& box = Win32Boxes(catcher).front();
        const int width = box.frame.right - box.frame.left;
        const int frames = width - (box.client.right - box.client.left);
        EXPECT_GE(width, caption.cx + frames + metrics.iCaptionWidth) << "the caption and the close box";
        RECT inside;
        EXPECT_TRUE(IntersectRect(&inside, &box.textFrame, &box.client) && EqualRect(&inside, &box.textFrame));
        ASSERT_EQ(box.buttonFrames.size(), 1u);
        const RECT& ok = box.buttonFrames.front();
        EXPECT_TRUE(IntersectRect(&inside, &ok, &box.client) && EqualRect(&inside, &ok));
        const int clientWidth = box.client.right - box.client.left;
        EXPECT_LT(std::abs((ok.left + ok.right) / 2 - (box.client.left + box.client.right) / 2), clientWidth / 4);
    }
}

// --- The table on the clipboard -------------------------------------------------------------

const std::wstring Untouched = L"what the clipboard held";

// The listed curves' table, as the clipboard of Windows holds text: lines ended by "\r\n".
std::wstring TableOnTheClipboard(const CurveRecord& record)
{
    std::wstring lines;
    for (const wchar_t unit : ToWide(ValuesTable(record))) {
        if (unit == L'\n')
            lines += L'\r';
        lines += unit;
    }
    return lines;
}

// The curves calculated with t1 = 1 and t2 = 2, as the window lists them: each calculation's
// table as the model left it.
class Listed {
public:
    void Add(TColor colour, double k) { m_record->Add(colour, {k, 1, 2, "1", "2"}, CurveTable); }
    std::wstring Table() const { return TableOnTheClipboard(*m_record); }

private:
    std::unique_ptr<CurveRecord> m_record = std::make_unique<CurveRecord>();
};

// Wherever the focus is: in a box, on a button, on the chart, on an axis value.
TEST_F(ReportTest, CtrlShiftCPutsTheListedCurvesTableOnTheClipboardFromAnywhereInTheWindow)
{
    SetClipboard(Untouched);
    Press('C', true, true);
    EXPECT_EQ(ClipboardText(), Untouched) << "before any curve there is no table";

    Calculate("1", "1", "2");
    Listed listed;
    listed.Add(clBlack, 1);
    const std::wstring table = listed.Table();
    ASSERT_EQ(table.rfind(L"t1 = 1\tt2 = 2\r\nt\tt/(t1+t2)\tU (k = 1)\r\n1\t", 0), 0u);
    ASSERT_NE(table.find(L"\r\n4\t1,33333333333333\t0,283468689426211\r\n"), std::wstring::npos);
    const std::string_view holders[] = {"Edit1", "Button2", "Image1", "Label16"};
    for (std::string_view holder : holders) {
        SCOPED_TRACE(std::string(holder));
        SetClipboard(Untouched);
        // A click on «Очистить» would clear; it gets the focus as Tab gives it.
        if (holder == "Button2")
            Form1->Button2->SetFocus();
        else
            ClickAt(OnScreen(Window(holder)));
        ASSERT_EQ(GetFocus(), Window(holder));
        Press('C', true, true);
        EXPECT_EQ(ClipboardText(), table);
    }
    // A calculation that fails leaves the table of the curves drawn.
    Calculate("2");
    listed.Add(clGreen, 2);
    const std::wstring whole = listed.Table();
    ASSERT_NE(whole.find(L"\tU (k = 1)\tU (k = 2)\r\n"), std::wstring::npos);
    {
        const Automation::BoxCatcher catcher;
        Calculate("x");
        ASSERT_EQ(catcher.Boxes().size(), 1u);
    }
    SetClipboard(Untouched);
    Press('C', true, true);
    EXPECT_EQ(ClipboardText(), whole);

    Automation::Click(*Form1->Button2);
    SetClipboard(Untouched);
    Press('C', true, true);
    EXPECT_EQ(ClipboardText(), Untouched) << "after «Очистить» there is no table";
}

// While it lives, reads the items of the next popup menu that the thread shows and chooses one
// from the keyboard, as a person would: Down once for each item from the top, then Enter (Escape
// for a choice below 0). A thread timer looks for the menu from inside the menu's own loop, which
// dispatches it; a menu still open after a few seconds is closed, so that a test fails, not hangs.

TEST_F(ReportTest, TheChartsMenuCopiesTheTableBesideCopyingThePicture)
{
    Calculate("1", "1", "2");
    SetClipboard(Untouched);
    {
        const MenuChooser chooser(1);
        OpenChartsMenu();
        EXPECT_EQ(chooser.Items(), ChartsMenu);
    }
    Listed listed;
    listed.Add(clBlack, 1);
    EXPECT_EQ(ClipboardText(), listed.Table());

    // «Копировать» still puts the picture there, as a bitmap.
    {
        const MenuChooser chooser(0);
        OpenChartsMenu();
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(IsClipboardFormatAvailable(CF_DIB), FALSE);
    CloseClipboard();
}


} // namespace
