#pragma once

// What the window tests of the Win32 backend share: the real main window opened for each test,
// its controls' windows, the keyboard as a person uses it, and the system's clipboard.

#include "platform/controls/win32/Text.h"
#include "platform/controls/win32/Win32Controls.h"

#include "tools/session/MainWindow.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

// Stands a recording service in for the system's annotation service in this process, before any
// window exists (AccessibilityTest.cpp); false when it cannot be registered.
bool RecordAnnotations();

// The executable is win32_window_tests.exe: the error box's caption is its title.
inline constexpr auto TestTitle = "win32_window_tests";

inline std::string ClassName(HWND window)
{
    std::array<wchar_t, 64> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    std::wstring text(name.data(), static_cast<std::size_t>(length));
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return FromWide(text);
}

inline std::string WindowText(HWND window) { return FromWide(ReadWindowText(window)); }

// The font a control was given, and the metrics of the face the system draws its text in.
inline LOGFONTW FontOf(HWND window)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

inline TEXTMETRICW Realized(HWND window)
{
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics;
}

// The event loop's work for about `milliseconds`: input that the system delivers through its
// server, timers and paints.
inline void Pump(int milliseconds)
{
    const DWORD start = GetTickCount();
    do {
        Automation::ProcessEvents();
        Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(milliseconds));
}

// Tests that read the screen's pixels keep the pointer off the chart, where it would show the
// readout over it: at a corner of the screen the chart does not reach, until the chart has
// heard that the pointer left.
inline void KeepPointerOffTheChart()
{
    RECT chart;
    GetWindowRect(Win32Window(Form1->Image1), &chart);
    const int right = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
    for (const POINT corner : {POINT{0, 0}, POINT{right, 0}, POINT{0, bottom}, POINT{right, bottom}}) {
        if (!PtInRect(&chart, corner)) {
            SetCursorPos(corner.x, corner.y);
            break;
        }
    }
    const DWORD start = GetTickCount();
    do {
        Automation::ProcessEvents();
        Sleep(10);
    } while (!Automation::ReadoutText(*Form1->Image1).empty() && GetTickCount() - start < 3000);
    ASSERT_EQ(Automation::ReadoutText(*Form1->Image1), "") << "the readout stays over the chart";
}

// A calculation typed into the boxes that are open and started with «Рассчет».
inline void Calculate(const char* k, const char* t1 = "5", const char* t2 = "5")
{
    Form1->Edit1->SetText(k);
    if (Form1->Edit2->Enabled())
        Form1->Edit2->SetText(t1);
    if (Form1->Edit3->Enabled())
        Form1->Edit3->SetText(t2);
    Automation::Click(*Form1->Button1);
    Automation::ProcessEvents();
}

// A key pressed and released as the keyboard sends it, to whichever window has the focus.
inline void Press(WORD key, bool shift = false, bool control = false)
{
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (control)
        add(VK_CONTROL, 0);
    if (shift)
        add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift)
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    if (control)
        add(VK_CONTROL, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // The input reaches the queue through the server; a few rounds of the loop take it in.
    for (int round = 0; round < 20; ++round) {
        Automation::ProcessEvents();
        Sleep(5);
    }
}

inline std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Puts `text` on the clipboard, as another program would have left it there.
inline void SetClipboard(const std::wstring& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = L'\0';
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// The program's main window, opened afresh for each test and destroyed after it.
class Win32WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        ASSERT_NE(Form1, nullptr);
    }
    void TearDown() override
    {
        if (Form1 != nullptr)
            Application->DestroyForm(Form1);
        Automation::ProcessEvents();
    }

    HWND Window(std::string_view name) const
    {
        TControl* control = Form1->FindControl<TControl>(name);
        return control != nullptr ? Win32Window(control) : nullptr;
    }
};
