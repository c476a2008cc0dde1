// The controls driven without a person on the Win32 API, and the Win32-only access that the
// tests and tools of this backend ask for.

#include "platform/controls/Automation.h"
#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"
#include "platform/controls/win32/Win32Controls.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace Automation {

// The system writes no warnings of its own to a program; there is nothing to pass on.
struct Session::Native {
    Native(std::string_view programName, std::function<void(std::string_view)> onWarning)
        : program(programName)
        , warnings(std::move(onWarning))
    {
    }

    std::string program;
    char* argv[2] = {program.data(), nullptr};
    std::function<void(std::string_view)> warnings;
};

// The session's forms are real windows that Show keeps off the screen: every message a person's
// actions would send them still works on a hidden window, and nothing appears on the display.
Session::Session(std::string_view programName, std::function<void(std::string_view)> onWarning)
    : m_native(std::make_unique<Native>(programName, std::move(onWarning)))
    , m_application(std::make_unique<TApplication>(1, m_native->argv))
{
    m_application->GetNative().headless = true;
}

Session::~Session()
{
    m_application.reset();
    m_native.reset();
}

void ProcessEvents() { Win32Backend::DispatchWaiting(); }

// The mouse's press and release, as the button itself takes them: nothing for a disabled one.
void Click(TButton& button) { SendMessageW(button.GetNative().window, BM_CLICK, 0, 0); }

bool ShowActive(TForm& form)
{
    HWND window = form.GetNative().window;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    UpdateWindow(window);
    // Bounded: a window that never comes up fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!IsWindowVisible(window) || GetForegroundWindow() != window || GetActiveWindow() != window) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Win32Backend::DispatchWaiting();
        Sleep(10);
    }
    // Whatever showing it left to do, the first paint included, so that nobody after pays for it.
    Win32Backend::DispatchWaiting();
    return true;
}

namespace {

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

std::wstring ClassName(HWND window)
{
    std::array<wchar_t, 64> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return std::wstring(name.data(), static_cast<std::size_t>(std::max(length, 0)));
}

// The message box's static text; its control has the identifier -1 in the system's template.
constexpr int MessageTextId = 0xFFFF;

} // namespace

// A hook of the thread's window procedures sees the box the moment its dialog procedure has
// filled it in, inside the box's own modal loop, and posts it the click of its OK button.
struct BoxCatcher::Native {
    explicit Native(BoxCatcher& owner)
        : catcher(owner)
    {
        current = this;
        hook = SetWindowsHookExW(WH_CALLWNDPROCRET, Returned, nullptr, GetCurrentThreadId());
    }

    ~Native()
    {
        if (hook != nullptr)
            UnhookWindowsHookEx(hook);
        current = nullptr;
    }

    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam) noexcept
    {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current != nullptr && call->message == WM_INITDIALOG) {
            HWND window = call->hwnd;
            if (ClassName(window) == L"#32770" && std::ranges::find(current->seen, window) == current->seen.end())
                current->Record(window);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Record(HWND box)
    {
        seen.push_back(box);
        Win32ShownBox shown{};
        shown.caption = FromWide(WindowText(box));
        shown.windowClass = FromWide(ClassName(box));
        GetWindowRect(box, &shown.frame);
        GetClientRect(box, &shown.client);
        MapWindowPoints(box, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown.client), 2);
        if (HWND text = GetDlgItem(box, MessageTextId)) {
            shown.text = FromWide(WindowText(text));
            GetWindowRect(text, &shown.textFrame);
        }
        shown.owner = GetWindow(box, GW_OWNER);
        HWND form = ::Application != nullptr && ::Application->MainForm() != nullptr
                        ? ::Application->MainForm()->GetNative().window
                        : shown.owner;
        shown.ownerDisabled = form != nullptr && !IsWindowEnabled(form);
        HICON stop = LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_HAND, shared
        HWND ok = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring name = ClassName(child);
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
            if (name == L"Static" || name == L"STATIC") {
                if ((style & SS_TYPEMASK) == SS_ICON
                    && reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop)
                    shown.stopIcon = true;
            } else if ((name == L"Button" || name == L"BUTTON") && (style & WS_VISIBLE) != 0) {
                shown.buttons.push_back(GetDlgCtrlID(child));
                RECT button;
                GetWindowRect(child, &button);
                shown.buttonFrames.push_back(button);
                if (GetDlgCtrlID(child) == IDOK)
                    ok = child;
            }
        }
        shownBoxes.push_back(shown);
        catcher.Record().push_back({shown.caption, shown.text});
        if (ok != nullptr)
            PostMessageW(ok, BM_CLICK, 0, 0);
        else
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }

    static inline Native* current = nullptr;

    BoxCatcher& catcher;
    HHOOK hook = nullptr;
    std::vector<HWND> seen;
    std::vector<Win32ShownBox> shownBoxes;
};

BoxCatcher::BoxCatcher()
    : m_native(std::make_unique<Native>(*this))
{
}

BoxCatcher::~BoxCatcher() = default;

} // namespace Automation

// --- Win32-only access ----------------------------------------------------------------------

HWND Win32Window(const TControl* control) { return control->GetNative().window; }

HWND Win32Window(const TForm* form) { return form->GetNative().window; }

TControl* ControlOf(const TForm& form, HWND window)
{
    for (const auto& control : form.Controls())
        if (Win32Window(control.get()) == window)
            return control.get();
    return nullptr;
}

int Win32Dpi(const TForm& form) { return form.GetNative().dpi; }

HWND Win32Tooltips(const TForm& form) { return form.GetNative().tooltips; }

const std::vector<Win32ShownBox>& Win32Boxes(const Automation::BoxCatcher& catcher)
{
    return catcher.GetNative().shownBoxes;
}
