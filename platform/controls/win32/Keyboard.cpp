// The keyboard as the form handles it before its controls do: the Tab cycle (but where a control
// asks for Tab), Enter on a button, the form's short cuts, the keypad's decimal key and the copy
// key.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <algorithm>

namespace Win32Backend {

namespace {

HWND WindowOf(const TControl& control) { return control.GetNative().window; }

bool KeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// Whether the window the key goes to takes keys of the kind itself, as it answers a dialog's
// query (without the message: an edit box told of one would take Enter as a dialog's).
bool WantsKey(const MSG& message, LRESULT code)
{
    return (SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & code) != 0;
}

void InsertText(HWND edit, std::string_view text)
{
    const std::wstring wide = ToWide(text);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
}

} // namespace

void FocusControl(TForm& form, TControl& control, bool selectAll)
{
    TForm::Native& native = form.GetNative();
    if (GetActiveWindow() == native.window)
        native.focus = &control;
    else
        RecordFocus(native, control);
    ::SetFocus(WindowOf(control));
    // As a dialog does: a box reached by Tab has its whole text selected, ready to be typed over.
    if (selectAll && control.GetNative().kind == TControlKind::Edit)
        SendMessageW(WindowOf(control), EM_SETSEL, 0, -1);
}

void RecordFocus(TForm::Native& form, TControl& control)
{
    TControl* previous = form.focus;
    form.focus = &control;
    if (previous == &control)
        return;
    if (previous != nullptr && previous->GetNative().kind == TControlKind::Image)
        TellFocus(previous->GetNative(), false, WindowOf(control));
    if (control.GetNative().kind == TControlKind::Image)
        TellFocus(control.GetNative(), true, previous != nullptr ? WindowOf(*previous) : nullptr);
}

void MoveFocus(TForm& form, TControl* from, bool backwards)
{
    const std::vector<TControl*>& cycle = form.GetNative().tabCycle;
    if (cycle.empty())
        return;
    const auto count = static_cast<std::ptrdiff_t>(cycle.size());
    const auto found = std::ranges::find(cycle, from);
    std::ptrdiff_t index = found == cycle.end() ? (backwards ? 0 : -1) : found - cycle.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((backwards ? index - 1 : index + 1) % count + count) % count;
        HWND window = WindowOf(*cycle[static_cast<std::size_t>(index)]);
        // Its own visibility, whatever its form's: the form of an automation session is never
        // on the screen, and its controls still take the focus.
        const bool shown = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
        if (IsWindowEnabled(window) && shown) {
            FocusControl(form, *cycle[static_cast<std::size_t>(index)], true);
            return;
        }
    }
}

bool PreTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    TForm* form = FormOf(message.hwnd);
    // With Alt held the keys are the system's: Alt+F4, the system menu.
    if (form == nullptr || KeyDown(VK_MENU))
        return false;
    const bool control = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const auto key = static_cast<int>(message.wParam);

    if (key >= 'A' && key <= 'Z') {
        for (const ShortCut& shortCut : form->GetNative().shortCuts) {
            if (shortCut.keys.letter == key && shortCut.keys.control == control && shortCut.keys.shift == shift) {
                // A copy: the short cut's command may add or remove short cuts.
                const TNotifyEvent command = shortCut.onExecute;
                CallHandler(command);
                return true;
            }
        }
    }

    TControl* focused = ControlOf(message.hwnd);
    const TControlKind kind = focused != nullptr ? focused->GetNative().kind : TControlKind::Bevel;
    switch (key) {
    case VK_TAB:
        // As a dialog does, a control that asks for Tab (the picture) gets it.
        if (control || WantsKey(message, DLGC_WANTTAB))
            return false;
        MoveFocus(*form, focused, shift);
        return true;
    case VK_RETURN:
        // Enter presses the button that has the focus; in a box it does nothing, since no
        // button is the window's default.
        if (kind == TControlKind::Button && !control && !shift) {
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
            return true;
        }
        return kind == TControlKind::Edit;
    case VK_DECIMAL:
        // The keypad's decimal key types the conversions' separator, whichever of "." and ","
        // the keyboard layout gives it.
        if (kind == TControlKind::Edit && !control) {
            InsertText(message.hwnd, Utf8::Encode(DecimalSeparator()));
            return true;
        }
        return false;
    case 'C':
        if (!control || shift || focused == nullptr)
            return false;
        if (kind == TControlKind::Image) {
            CopyPictureToClipboard(static_cast<const TImage&>(*focused));
            return true;
        }
        if (kind == TControlKind::Label && focused->GetNative().selectable) {
            SetClipboardText(static_cast<const TLabel&>(*focused).Caption());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DispatchWaiting()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

} // namespace Win32Backend
