// The error box: the system's message box with the stop icon, widened to its caption.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace Win32Backend;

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
    // The title bar's font and buttons at the resolution of the monitor the box is on.
    NONCLIENTMETRICSW metrics{};
    if (!NonClientMetrics(metrics, WindowDpi(box)))
        return;
    const std::wstring caption = ReadWindowText(box);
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
        if (std::wstring_view(name.data(), static_cast<std::size_t>(std::max(length, 0))) == L"#32770"
            && ReadWindowText(call->hwnd) == *errorBoxCaption) {
            errorBoxCaption = nullptr;
            WidenToCaption(call->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void TApplication::ShowErrorBox(const TErrorText& text)
{
    // Owned by the main form where it is on the screen, which it disables while it is open; the
    // application's other windows are disabled too (task-modal) when there is no such form.
    HWND owner = m_mainForm != nullptr && IsWindowVisible(m_mainForm->GetNative().window) ? m_mainForm->GetNative().window
                                                                                            : nullptr;
    const std::wstring message = ToWide(text.Joined());
    const std::wstring caption = ToWide(m_title);
    const std::wstring* outer = errorBoxCaption;
    errorBoxCaption = &caption;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ErrorBoxLaidOut, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | (owner == nullptr ? MB_TASKMODAL : 0));
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    errorBoxCaption = outer;
}
