// What a student at the lab PC needs of the Windows window beyond the commands, in the running
// program under Wine: the locked t1 and t2 still readable and still locked, the tooltips (over
// the disabled boxes too), the focus back in the k box after a clear, an error box as wide as
// its caption, and the results out for a report: the table of the last curve on the clipboard
// from anywhere in the window or the chart's menu, and the chart saved through the system's
// Save As dialog, a failed write reported and leaving nothing behind.

#include "tests/wine/WindowTest.h"

#include "model/Curve.h"
#include "platform/numeric/Conversions.h"
#include "tests/support/ScopedSeparator.h"
#include "ui/MainWindowLayout.h"
#include "ui/ValuesTable.h"

#include <commctrl.h>
#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// --- Helpers --------------------------------------------------------------------------------

void Calculate(const char* k, const char* t1 = "5", const char* t2 = "5")
{
    Form1->Edit1->SetText(k);
    if (Form1->Edit2->Enabled())
        Form1->Edit2->SetText(t1);
    if (Form1->Edit3->Enabled())
        Form1->Edit3->SetText(t2);
    Automation::Click(*Form1->Button1);
    Automation::ProcessEvents();
}

// Relative luminance and contrast as the accessibility guidelines define them (WCAG 2), of the
// colours a picture of the screen holds (0xRRGGBB).
double Luminance(TColor colour)
{
    const auto linear = [](TColor channel) {
        const double c = static_cast<double>(channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
}

double Contrast(TColor first, TColor second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A window's client area in its form's client coordinates.
RECT OnForm(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, Win32Window(Form1), reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT Centre(const RECT& rectangle) { return {(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2}; }

// What the screen shows of a box's field: its client area, inside the sunken edge.
TRaster ShownField(HWND box)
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

Field Measure(const TRaster& shown)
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
void RestPointerAt(POINT screen)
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

void ClickAt(POINT screen)
{
    RestPointerAt(screen);
    std::array<INPUT, 2> click{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(static_cast<UINT>(click.size()), click.data(), sizeof(INPUT));
    Pump(100);
}

POINT OnScreen(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT middle = Centre(client);
    ClientToScreen(window, &middle);
    return middle;
}

// Polls `condition` through the event loop for up to `milliseconds`.
bool Within(int milliseconds, const std::function<bool()>& condition)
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
std::string TooltipAt(HWND window, POINT point)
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
                   "Под осью t/(t1 + t2): 8,33333333333333; 16,6666666666667; 25; 33,3333333333333."},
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
    EXPECT_EQ(TooltipAt(Win32Window(Form1), Centre(OnForm(Window("Image1")))), "Сетка без кривых.");
}

// A person's pointer resting on a locked box: the box, disabled, gets no mouse input, yet the
// tooltip pops up beside the pointer with the reason, and goes when the pointer leaves.
TEST_F(ReportTest, TheTooltipPopsOverALockedBoxWhereThePointerRests)
{
    HWND tooltips = nullptr;
    Calculate("2");
    tooltips = Win32Tooltips(*Form1);
    ASSERT_NE(tooltips, nullptr);
    for (std::string_view name : {"Edit2", "Image1"}) {
        SCOPED_TRACE(std::string(name));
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

// The table of the last curve, as the clipboard of Windows holds text: lines ended by "\r\n".
std::wstring TableOnTheClipboard(const std::array<CurvePoint, CurvePointCount>& table)
{
    std::wstring lines;
    for (const wchar_t unit : ToWide(ValuesTable(table))) {
        if (unit == L'\n')
            lines += L'\r';
        lines += unit;
    }
    return lines;
}

// Wherever the focus is: in a box, on a button, on the chart, on an axis value.
TEST_F(ReportTest, CtrlShiftCPutsTheLastCurvesTableOnTheClipboardFromAnywhereInTheWindow)
{
    SetClipboard(Untouched);
    Press('C', true, true);
    EXPECT_EQ(ClipboardText(), Untouched) << "before any curve there is no table";

    Calculate("1", "1", "2");
    const std::wstring table = TableOnTheClipboard(CurveTable);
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
    // A calculation that fails leaves the table of the last curve drawn.
    Calculate("2");
    const std::wstring whole = TableOnTheClipboard(CurveTable);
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
void OpenChartsMenu()
{
    const POINT middle = OnScreen(Win32Window(Form1->Image1));
    SendMessageW(Win32Window(Form1->Image1), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Win32Window(Form1->Image1)),
                 MAKELPARAM(middle.x, middle.y));
    Automation::ProcessEvents();
}

const std::vector<std::string> ChartsMenu{
    "Копировать",
    "Копировать таблицу значений\tCtrl+Shift+C",
    "Сохранить рисунок…\tCtrl+S",
};

TEST_F(ReportTest, TheChartsMenuCopiesTheTableBesideCopyingThePicture)
{
    Calculate("1", "1", "2");
    SetClipboard(Untouched);
    {
        const MenuChooser chooser(1);
        OpenChartsMenu();
        EXPECT_EQ(chooser.Items(), ChartsMenu);
    }
    EXPECT_EQ(ClipboardText(), TableOnTheClipboard(CurveTable));

    // «Копировать» still puts the picture there, as a bitmap.
    {
        const MenuChooser chooser(0);
        OpenChartsMenu();
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(IsClipboardFormatAvailable(CF_DIB), FALSE);
    CloseClipboard();
}

// --- The picture saved ----------------------------------------------------------------------

// While it lives, answers each dialog that the thread shows, from inside the dialog's own modal
// loop once the dialog has settled: `answer` acts on it as a person would.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND)> answer)
        : m_answer(std::move(answer))
    {
        current = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, Returned, nullptr, GetCurrentThreadId());
    }
    ~DialogAnswerer()
    {
        UnhookWindowsHookEx(m_hook);
        current = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

private:
    static constexpr UINT_PTR Settled = 0x5E77;

    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current != nullptr && call->message == WM_INITDIALOG && ClassName(call->hwnd) == "#32770")
            SetTimer(call->hwnd, Settled, 50, Answer);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Answer(HWND dialog, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(dialog, timer);
        if (current != nullptr)
            current->m_answer(dialog);
    }

    static inline DialogAnswerer* current = nullptr;
    std::function<void(HWND)> m_answer;
    HHOOK m_hook = nullptr;
};

void PressButton(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

std::wstring FolderOfTheSaveDialog(HWND dialog)
{
    std::array<wchar_t, MAX_PATH> folder{};
    SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    return folder.data();
}

std::wstring FileNameOfTheSaveDialog(HWND dialog)
{
    std::array<wchar_t, MAX_PATH> name{};
    SendMessageW(dialog, CDM_GETSPEC, name.size(), reinterpret_cast<LPARAM>(name.data()));
    return name.data();
}

// Types `path` as the file's name and presses Save.
void SaveAs(HWND dialog, const std::wstring& path)
{
    HWND name = GetDlgItem(dialog, edt1);
    if (name == nullptr)
        name = GetDlgItem(dialog, cmb13);
    ASSERT_NE(name, nullptr) << "the dialog has no file name box";
    SetWindowTextW(name, path.c_str());
    PressButton(dialog, IDOK);
}

std::wstring KnownFolder(const KNOWNFOLDERID& known)
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(known, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

bool SameFolder(std::wstring a, std::wstring b)
{
    for (std::wstring* path : {&a, &b})
        while (!path->empty() && path->back() == L'\\')
            path->pop_back();
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::uint8_t> FileBytes(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    std::array<std::uint8_t, 4096> chunk{};
    DWORD read = 0;
    while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    CloseHandle(file);
    return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16
           | static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

class SaveTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        std::array<wchar_t, MAX_PATH> temporary{};
        GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
        m_folder = std::wstring(temporary.data()) + L"save-test-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override
    {
        for (const wchar_t* name : {L"\\chart.png", L"\\chart.png.partial", L"\\kept.png", L"\\kept.png.partial"}) {
            SetFileAttributesW((m_folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((m_folder + name).c_str());
        }
        RemoveDirectoryW(m_folder.c_str());
        ReportTest::TearDown();
    }

    std::wstring m_folder;
};

// «Сохранить рисунок…» in the chart's menu opens the same dialog; cancelled, it writes nothing
// and reports nothing.
TEST_F(SaveTest, TheChartsMenuOpensTheSaveAsDialogToo)
{
    Calculate("2");
    std::vector<std::string> dialogs;
    const DialogAnswerer answerer([&](HWND dialog) {
        dialogs.push_back(WindowText(dialog));
        PressButton(dialog, GetDlgItem(dialog, 0xFFFF) != nullptr ? IDOK : IDCANCEL);
    });
    const MenuChooser chooser(2);
    OpenChartsMenu();
    EXPECT_EQ(chooser.Items(), ChartsMenu);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Сохранить как"}) << "the dialog, and no error box after it";
}

// Ctrl+S offers "График.png" in the user's pictures folder, and writes the chart with its axis
// texts there as a PNG of that part of the window's size.
TEST_F(SaveTest, CtrlSOffersThePictureInThePicturesFolderAndSavesItWhereTheUserSays)
{
    Calculate("2");
    const std::wstring path = m_folder + L"\\chart.png";
    std::wstring title;
    std::wstring folder;
    std::wstring offered;
    std::vector<std::string> boxes;
    const DialogAnswerer answerer([&](HWND dialog) {
        if (GetDlgItem(dialog, 0xFFFF) != nullptr) {  // a message box
            boxes.push_back(WindowText(GetDlgItem(dialog, 0xFFFF)));
            PressButton(dialog, IDOK);
            return;
        }
        title = ToWide(WindowText(dialog));
        folder = FolderOfTheSaveDialog(dialog);
        offered = FileNameOfTheSaveDialog(dialog);
        SaveAs(dialog, path);
    });
    Press('S', false, true);
    ASSERT_TRUE(Within(5000, [&] { return !title.empty(); })) << "no dialog";
    EXPECT_EQ(FromWide(title), "Сохранить как");
    EXPECT_EQ(FromWide(offered), "График.png");
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(SameFolder(folder, pictures)) << FromWide(folder) << " is not " << FromWide(pictures);
    ASSERT_TRUE(Within(5000, [&] { return Exists(path); }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    const std::vector<std::uint8_t> png = FileBytes(path);
    ASSERT_GE(png.size(), 24u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), static_cast<std::uint32_t>(ChartWithAxisTexts.width));
    EXPECT_EQ(BigEndian(png, 20), static_cast<std::uint32_t>(ChartWithAxisTexts.height));
    EXPECT_FALSE(Exists(path + L".partial"));
}

// A file that cannot be replaced, held open by another program that lets nobody change it: the
// error box says so, naming it, and the file keeps what it held, with nothing written beside it.
TEST_F(SaveTest, AFailedWriteIsReportedInTheErrorBoxAndLeavesNoPartialFile)
{
    Calculate("2");
    const std::wstring path = m_folder + L"\\kept.png";
    {
        std::ofstream kept(path.c_str(), std::ios::binary);
        kept << "kept";
    }
    // Shared for reading only: neither written, nor replaced, nor deleted while it is open.
    std::unique_ptr<void, decltype(&CloseHandle)> held(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), &CloseHandle);
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    std::vector<std::string> boxes;
    bool asked = false;
    const DialogAnswerer answerer([&](HWND dialog) {
        if (HWND message = GetDlgItem(dialog, 0xFFFF)) {
            if (GetDlgItem(dialog, IDYES) != nullptr) {  // "replace it?"
                asked = true;
                PressButton(dialog, IDYES);
                return;
            }
            boxes.push_back(WindowText(dialog) + "|" + WindowText(message));
            PressButton(dialog, IDOK);
            return;
        }
        SaveAs(dialog, path);
    });
    Press('S', false, true);
    ASSERT_TRUE(Within(5000, [&] { return !boxes.empty(); }))
        << "no error box; asked to replace it: " << asked << "; the file holds " << FileBytes(path).size() << " bytes";
    EXPECT_TRUE(asked) << "the dialog asks before replacing a file";
    ASSERT_EQ(boxes.size(), 1u);
    const std::string reported = std::string(TestTitle) + "|Не удалось сохранить файл «" + FromWide(path) + "»: ";
    EXPECT_EQ(boxes.front().rfind(reported, 0), 0u) << boxes.front();
    held.reset();
    const std::vector<std::uint8_t> kept = FileBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
    EXPECT_FALSE(Exists(path + L".partial"));
}

} // namespace
