// The controls driven without a person on the Win32 API: the session, the event loop's work,
// clicks and keys as a person makes them, the clipboard as another program reads it, and the
// Win32-only access that the tests and tools of this backend ask for. The dialogs a person
// answers are in AutomationDialogs.cpp, what a screen reader and the eye see in
// AutomationViews.cpp.

#include "platform/controls/Automation.h"
#include "platform/controls/Conventions.h"
#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"
#include "platform/controls/win32/Win32Controls.h"

#include <array>
#include <chrono>

namespace Automation {

// The system writes no warnings of its own to a program; there is nothing to pass on.
struct Session::Native {
    Native(std::string_view programName, std::function<void(std::string_view)> onWarning)
        : program(programName)
        , warnings(std::move(onWarning))
    {
        current = this;
    }
    ~Native() { current = nullptr; }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    std::string program;
    char* argv[2] = {program.data(), nullptr};
    std::function<void(std::string_view)> warnings;
    // The system's clipboard is everybody's: what it held before the session began is not the
    // session's, which starts with an empty one, as a session of its own would.
    DWORD clipboardAtStart = GetClipboardSequenceNumber();

    static inline Native* current = nullptr;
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

// The mouse's press and release as the button shows them, then its command to the form, as the
// button itself sends it: nothing for a disabled one. The focus stays where it was, as a scripted
// click of the other toolkits leaves it (the button's own BM_CLICK would take it).
void Click(TButton& button)
{
    HWND window = button.GetNative().window;
    if (!IsWindowEnabled(window))
        return;
    SendMessageW(window, BM_SETSTATE, TRUE, 0);
    SendMessageW(window, BM_SETSTATE, FALSE, 0);
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED), reinterpret_cast<LPARAM>(window));
}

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

WORD VirtualKey(const Keystroke& keystroke)
{
    switch (keystroke.key) {
    case Key::Tab: return VK_TAB;
    case Key::Enter: return VK_RETURN;
    case Key::Space: return VK_SPACE;
    case Key::Escape: return VK_ESCAPE;
    case Key::KeypadDecimal: return VK_DECIMAL;
    case Key::Left: return VK_LEFT;
    case Key::Right: return VK_RIGHT;
    case Key::Home: return VK_HOME;
    case Key::End: return VK_END;
    case Key::PageUp: return VK_PRIOR;
    case Key::PageDown: return VK_NEXT;
    case Key::Letter: return static_cast<WORD>(keystroke.letter);
    }
    return 0;
}

// The keys of the block between the letters and the keypad, which the keyboard tells apart
// from the keypad's own by a flag.
bool Extended(WORD virtualKey)
{
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: return true;
    default: return false;
    }
}

// The window a key goes to: the one with the focus while the form is active, the control the
// form gives the focus to otherwise (a session's form is never activated), the form itself when
// no control has it.
HWND KeyTarget(const TForm& form)
{
    HWND window = form.GetNative().window;
    HWND focus = GetFocus();
    if (focus != nullptr && GetAncestor(focus, GA_ROOT) == window)
        return focus;
    const TControl* active = form.ActiveControl();
    return active != nullptr ? active->GetNative().window : window;
}

// The key's message as the keyboard's driver posts it: one press, the key's scan code, and for
// the release the previous state down and the transition up.
LPARAM KeyData(WORD virtualKey, bool release)
{
    const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    LPARAM data = 1 | scanCode << 16;
    if (Extended(virtualKey))
        data |= LPARAM{1} << 24;
    if (release)
        data |= LPARAM{1} << 30 | LPARAM{1} << 31;
    return data;
}

// Each message waiting and what it sets off, the modal loops of error boxes and dialogs included,
// through the loop's own PreTranslate and the window procedures.
void Deliver(HWND target, UINT message, WORD virtualKey)
{
    PostMessageW(target, message, virtualKey, KeyData(virtualKey, message == WM_KEYUP));
    Win32Backend::DispatchWaiting();
}

} // namespace

// Posted, as the keyboard's input arrives, to the window with the focus, with the modifiers held
// in the thread's keyboard state, which PreTranslate and the controls read as they read a
// person's: the press (and the character TranslateMessage makes of it) is dispatched before the
// release is posted, as a person's keys come.
void Press(TForm& form, Keystroke keystroke)
{
    std::array<BYTE, 256> before{};
    GetKeyboardState(before.data());
    std::array<BYTE, 256> held = before;
    const auto hold = [&held](int key, bool down) { held[static_cast<std::size_t>(key)] = down ? 0x80 : 0; };
    hold(VK_CONTROL, keystroke.control);
    hold(VK_LCONTROL, keystroke.control);
    hold(VK_RCONTROL, false);
    hold(VK_SHIFT, keystroke.shift);
    hold(VK_LSHIFT, keystroke.shift);
    hold(VK_RSHIFT, false);
    hold(VK_MENU, false);
    hold(VK_LMENU, false);
    hold(VK_RMENU, false);

    const WORD virtualKey = VirtualKey(keystroke);
    hold(virtualKey, true);
    SetKeyboardState(held.data());
    Deliver(KeyTarget(form), WM_KEYDOWN, virtualKey);
    // What the press did may have moved the focus; the release goes where the keyboard is now.
    hold(virtualKey, false);
    SetKeyboardState(held.data());
    Deliver(KeyTarget(form), WM_KEYUP, virtualKey);
    SetKeyboardState(before.data());
}

// A mouse's move as the system posts it to the window under the pointer, in that window's
// pixels; the pointer itself moved there too where the form is on the screen. Off the picture,
// the system's word that it left, as it sends it once the pointer is elsewhere: a session's form
// is never on the screen, where the system could see the pointer go.
void MovePointer(TImage& image, std::optional<TPoint> at)
{
    const TControl::Native& part = image.GetNative();
    HWND form = part.owner.GetNative().window;
    const bool onScreen = IsWindowVisible(form) != FALSE;
    if (!at) {
        if (onScreen) {
            POINT corner{0, 0};
            ClientToScreen(form, &corner);
            SetCursorPos(corner.x, corner.y);
        }
        PostMessageW(part.window, WM_MOUSELEAVE, 0, 0);
        Win32Backend::DispatchWaiting();
        return;
    }
    POINT shown = Win32Backend::ShownPixel(part, *at);
    if (onScreen) {
        POINT screen = shown;
        ClientToScreen(part.window, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    PostMessageW(part.window, WM_MOUSEMOVE, 0, MAKELPARAM(shown.x, shown.y));
    Win32Backend::DispatchWaiting();
}

// The box's own text, while the box is shown: its own visibility, whatever its form's.
std::string ReadoutText(const TImage& image)
{
    HWND box = image.GetNative().readoutBox;
    if (box == nullptr || (GetWindowLongPtrW(box, GWL_STYLE) & WS_VISIBLE) == 0)
        return {};
    return FromWide(ReadWindowText(box));
}

std::string ClipboardText()
{
    if (Session::Native::current != nullptr && GetClipboardSequenceNumber() == Session::Native::current->clipboardAtStart)
        return {};
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return {};
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // Windows' line ends as the program's.
    return WithLineEnds(FromWide(text), "\n");
}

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
