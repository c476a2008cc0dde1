// The Win32 backend inside the running program, under Wine: the real main window, its controls
// read back through the system (class, text, rectangle, font), the keyboard as a person uses it
// (SendInput), the error box as the system shows it, the locale's separator and the text
// crossing. The layout table is the oracle for every control.
//
// WINDOW_TEST_FONT names the face the controls must get in this run's locale: "MS Sans Serif"
// where the system's code page has its Cyrillic letters; empty where the system stands another
// face in for it, which must then show every text all the same.

#include "tests/win32/WindowTest.h"

#include "chart/Chart.h"
#include "platform/numeric/Conversions.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/ScopedSeparator.h"
#include "ui/MainWindowLayout.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int LineHeight = 13;  // of an 8-point font at 96 pixels per inch

std::string ExpectedFace()
{
    const char* face = std::getenv("WINDOW_TEST_FONT");
    return face != nullptr ? face : "";
}

TBounds ClientBounds(HWND window)
{
    RECT rectangle;
    GetWindowRect(window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rectangle), 2);
    return {rectangle.left, rectangle.top, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

// The characters of `text` that the window's font has no glyph for: they would show as bars.
std::wstring MissingGlyphs(HWND window, const std::wstring& text)
{
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    std::wstring missing;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF)
            missing += text[i];
    return missing;
}

// --- The window and its controls against the layout table -----------------------------------

TEST_F(Win32WindowTest, TheWindowIsAFixedFrameOfTheLayoutsClientSizeAtItsPosition)
{
    HWND form = Win32Window(Form1);
    EXPECT_EQ(ClassName(form), "TFORM");
    EXPECT_EQ(WindowText(form), MainWindowLayout.caption);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_NE(style & WS_SYSMENU, 0u);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0u);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u) << "no maximise box";
    EXPECT_EQ(style & WS_THICKFRAME, 0u) << "no sizing border";
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, MainWindowLayout.clientWidth);
    EXPECT_EQ(client.bottom, MainWindowLayout.clientHeight);
    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, MainWindowLayout.left);
    EXPECT_EQ(outer.top, MainWindowLayout.top);
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(Win32Dpi(*Form1), 96);
}

TEST_F(Win32WindowTest, EveryControlIsTheSystemsControlWithItsRowsTextRectangleAndFont)
{
    const std::string face = ExpectedFace();
    // In the font it was laid out in, every label sizes itself as it was drawn.
    const bool layoutFont = face == MainWindowLayout.fontFamily;
    ASSERT_EQ(MainWindowLayout.controls.size(), Form1->Controls().size());
    for (const TControlDescription& row : MainWindowLayout.controls) {
        SCOPED_TRACE(std::string(row.name));
        HWND window = Window(row.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetParent(window), Win32Window(Form1));
        const TBounds bounds = ClientBounds(window);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        switch (row.kind) {
        case TControlKind::Label:
            EXPECT_EQ(ClassName(window), "STATIC");
            EXPECT_EQ(WindowText(window), row.text);
            EXPECT_NE(style & SS_NOPREFIX, 0u) << "a caption is plain text";
            EXPECT_EQ((extended & WS_EX_TRANSPARENT) != 0, row.options.transparent);
            EXPECT_EQ(bounds.left, row.bounds.left);
            EXPECT_EQ(bounds.top, row.bounds.top);
            if (row.options.wordWrap) {
                // Or its longest word's, in a stand-in face wider than the layout's.
                EXPECT_GE(bounds.width, row.bounds.width) << "a wrapping label keeps its width";
            }
            EXPECT_EQ(bounds.height % Realized(window).tmHeight, 0) << "whole lines of text";
            if (layoutFont) {
                EXPECT_EQ(Realized(window).tmHeight, LineHeight);
                EXPECT_EQ(bounds, row.bounds);
            }
            EXPECT_EQ(FontOf(window).lfWeight, row.options.bold ? FW_BOLD : FW_NORMAL);
            break;
        case TControlKind::Edit:
            EXPECT_EQ(ClassName(window), "EDIT");
            EXPECT_EQ(WindowText(window), "");
            EXPECT_NE(style & WS_TABSTOP, 0u);
            EXPECT_TRUE(IsWindowEnabled(window));
            EXPECT_EQ(bounds, row.bounds);
            break;
        case TControlKind::Button:
            EXPECT_EQ(ClassName(window), "BUTTON");
            EXPECT_EQ(WindowText(window), row.text);
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON)) << "never the default button";
            EXPECT_EQ(bounds, row.bounds);
            break;
        case TControlKind::Image:
            EXPECT_EQ(ClassName(window), "TIMAGE");
            EXPECT_EQ(bounds, row.bounds);
            break;
        case TControlKind::Bevel:
            EXPECT_EQ(ClassName(window), "STATIC");
            EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_ETCHEDFRAME));
            EXPECT_NE(extended & WS_EX_TRANSPARENT, 0u) << "it lets what lies inside show";
            EXPECT_EQ(bounds, row.bounds);
            break;
        }
        if (row.kind == TControlKind::Label || row.kind == TControlKind::Edit || row.kind == TControlKind::Button) {
            const LOGFONTW font = FontOf(window);
            if (!face.empty()) {
                EXPECT_EQ(FromWide(font.lfFaceName), face);
            }
            // A stand-in face may be wider than the layout's: then as little smaller as keeps the
            // layout's lines.
            if (layoutFont) {
                EXPECT_EQ(font.lfHeight, -MainWindowLayout.fontPixelSize);
            } else {
                EXPECT_LE(-font.lfHeight, MainWindowLayout.fontPixelSize);
                EXPECT_GE(-font.lfHeight * 5, MainWindowLayout.fontPixelSize * 4);
            }
            EXPECT_EQ(FromWide(MissingGlyphs(window, ToWide(row.text))), "") << "these would show as bars";
            EXPECT_EQ(Realized(window).tmWeight >= FW_BOLD, row.options.bold) << "as the system draws it";
        }
    }
}

// Every pixel of the window as it opens, against the picture committed for Wine at 96 dpi in the
// layout's font: a control a pixel off its drawn place, or painted otherwise, fails here.
TEST_F(Win32WindowTest, TheWindowShowsItsReferencePicture)
{
    if (ExpectedFace() != MainWindowLayout.fontFamily)
        GTEST_SKIP() << "the reference is drawn in the layout's font, which this locale stands another in for";
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    ASSERT_EQ(Win32Dpi(*Form1), 96);
    const TRaster shown = Form1->Snapshot({0, 0, MainWindowLayout.clientWidth, MainWindowLayout.clientHeight});
    const ReferencePicture reference(WINDOW_REFERENCE_PICTURE, WINDOW_SHOWN_PICTURE);
    if (reference.Update(shown, MainWindowLayout.controls))
        GTEST_SKIP() << "written as the reference: " << WINDOW_REFERENCE_PICTURE;
    EXPECT_TRUE(reference.Matches(shown, MainWindowLayout.controls));
}

TEST_F(Win32WindowTest, ControlsCreatedLaterStandAboveEarlierOnes)
{
    // The system's window order runs from the top: the last row first.
    std::vector<HWND> fromTop;
    for (HWND child = GetWindow(Win32Window(Form1), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (ControlOf(*Form1, child) != nullptr)
            fromTop.push_back(child);
    ASSERT_EQ(fromTop.size(), MainWindowLayout.controls.size());
    for (std::size_t i = 0; i < fromTop.size(); ++i)
        EXPECT_EQ(fromTop[i], Window(MainWindowLayout.controls[fromTop.size() - 1 - i].name)) << "at " << i;
}

// --- Focus and keyboard ---------------------------------------------------------------------

TEST_F(Win32WindowTest, TheKeypadsDecimalKeyTypesTheSeparator)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'?');
    Press('1');
    Press(VK_DECIMAL);
    Press('5');
    EXPECT_EQ(Form1->Edit1->Text(), "1?5");
}

TEST_F(Win32WindowTest, TheFormsShortCutWorksWhereverTheFocusIsAndTheClipboardGetsWindowsLines)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("1", "1", "2");
    Form1->Edit1->SetFocus();
    Press('C', true, true);
    const std::wstring copied = ClipboardText();
    // The row of t = 4, as the table's own example has it, ended as Windows ends lines.
    EXPECT_NE(copied.find(L"\r\n4\t1.33333333333333\t0.283468689426211\r\n"), std::wstring::npos);
    int bareLineFeeds = 0;
    for (std::size_t i = 0; i < copied.size(); ++i)
        bareLineFeeds += copied[i] == L'\n' && (i == 0 || copied[i - 1] != L'\r') ? 1 : 0;
    EXPECT_EQ(bareLineFeeds, 0);
}

// --- The error box --------------------------------------------------------------------------

TEST_F(Win32WindowTest, AFailedCommandShowsTheSystemsStopBoxOverTheDisabledWindow)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const Automation::BoxCatcher catcher;
    Automation::Click(*Form1->Button1);
    Automation::ProcessEvents();
    ASSERT_EQ(Win32Boxes(catcher).size(), 1u);
    const Win32ShownBox& box = Win32Boxes(catcher).front();
    EXPECT_EQ(box.windowClass, "#32770");
    EXPECT_EQ(box.caption, TestTitle);
    EXPECT_EQ(box.text, "'' is not a valid floating point value.");
    EXPECT_TRUE(box.stopIcon);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(box.owner, Win32Window(Form1));
    EXPECT_TRUE(box.ownerDisabled);
    // Closed with OK, the window takes input again and the command's first steps stay done.
    EXPECT_TRUE(IsWindowEnabled(Win32Window(Form1)));
    EXPECT_FALSE(Form1->Edit2->Enabled());
}

TEST_F(Win32WindowTest, MarkupAndAmpersandsInTheMessageAreShownAsTyped)
{
    const Automation::BoxCatcher catcher;
    Form1->Edit1->SetText("&<b>x</b>");
    Automation::Click(*Form1->Button1);
    Automation::ProcessEvents();
    ASSERT_EQ(Win32Boxes(catcher).size(), 1u);
    EXPECT_EQ(Win32Boxes(catcher).front().text, "'&<b>x</b>' is not a valid floating point value.");
}

// --- The picture ----------------------------------------------------------------------------

TEST_F(Win32WindowTest, ThePictureShowsTheRasterPixelForPixel)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const ScopedSeparator separator(U'.');
    Calculate("2");
    KeepPointerOffTheChart();
    const TRaster& raster = Form1->Image1->Raster();
    const TRaster shown = Form1->Snapshot(Form1->Image1->Bounds());
    ASSERT_EQ(shown.Width(), raster.Width());
    ASSERT_EQ(shown.Height(), raster.Height());
    int different = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            different += shown.Pixel(x, y) != raster.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(different, 0);
    EXPECT_EQ(shown.Pixel(80, 30), clBlack) << "a vertex of the curve";
}

// --- The locale and the text crossing --------------------------------------------------------

// The run's locale says which separator it has; the prefix's user locale is shared by every
// program of the run, so the test reads it and never writes it.
char32_t LocaleSeparator()
{
    const char* expected = std::getenv("WINDOW_TEST_SEPARATOR");
    return expected != nullptr && expected[0] != '\0' ? static_cast<char32_t>(expected[0]) : U'\0';
}

TEST_F(Win32WindowTest, TheStartingSeparatorIsTheLocales)
{
    ASSERT_NE(LocaleSeparator(), U'\0') << "WINDOW_TEST_SEPARATOR names the locale's";
    EXPECT_EQ(DecimalSeparator(), LocaleSeparator());
}

TEST_F(Win32WindowTest, TheSeparatorIsReadAgainWhenTheSystemAnnouncesASettingsChange)
{
    // No locale uses it: after the announcement only a separator read from the locale replaces it.
    const ScopedSeparator stale(U'?');
    SendMessageW(Win32Window(Form1), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(DecimalSeparator(), LocaleSeparator());
}

TEST_F(Win32WindowTest, ALoneSurrogateInABoxReadsAsTheReplacementCharacter)
{
    SetWindowTextW(Window("Edit1"), L"1\xD800" L"2");
    EXPECT_EQ(Form1->Edit1->Text(), "1\xEF\xBF\xBD" "2");
}

struct Crossing {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

TEST(Win32Text, CrossesTheBoundaryByTheSameRulesBothWays)
{
    const Crossing crossings[] = {
        {"Cyrillic", "Рассчет", L"\x0420\x0430\x0441\x0441\x0447\x0435\x0442"},
        {"beyond the BMP, a surrogate pair", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {"empty", "", L""},
        {"an embedded NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Crossing& crossing : crossings) {
        EXPECT_EQ(ToWide(crossing.utf8), crossing.utf16) << crossing.name;
        EXPECT_EQ(FromWide(crossing.utf16), crossing.utf8) << crossing.name;
    }
    // One way only: what is ill-formed on one side arrives as U+FFFD on the other.
    EXPECT_EQ(ToWide("a\xFF" "b"), L"a\xFFFD" L"b") << "a byte that is no UTF-8";
    EXPECT_EQ(ToWide("\xC0\xAF"), L"\xFFFD\xFFFD") << "an overlong form, byte by byte";
    EXPECT_EQ(FromWide(L"\xDC00" L"a"), "\xEF\xBF\xBD" "a") << "a lone low surrogate";
    EXPECT_EQ(FromWide(L"a\xD800"), "a\xEF\xBF\xBD") << "a high surrogate at the end";
}

// --- Closing --------------------------------------------------------------------------------

TEST_F(Win32WindowTest, TheExitButtonAndTheCloseBoxHideTheWindow)
{
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    Automation::Click(*Form1->Button3);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(IsWindowVisible(Win32Window(Form1)));

    ASSERT_TRUE(Automation::ShowActive(*Form1));
    SendMessageW(Win32Window(Form1), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(Form1->Visible());
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    const Automation::Session session("win32_window_tests", [](std::string_view) {});
    // The session has COM; the first window is made by the first test.
    if (!RecordAnnotations())
        return 1;
    return RUN_ALL_TESTS();
}
