// The tooltips: one tooltip control per form, each control's hint a tool of it.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <commctrl.h>

namespace Win32Backend {

namespace {

// The control's rectangle in its form's client area.
RECT RectangleOnForm(const TControl::Native& part)
{
    RECT rectangle;
    GetWindowRect(part.window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, part.owner.GetNative().window, reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

// The tooltip shows when the pointer rests over the control, and the tooltip control learns
// where the pointer is from the mouse messages of the window it watches. So each control is
// two tools with the same text: its own window, while that takes the mouse itself, and its
// rectangle on the form, for when the form gets the mouse in its place. A disabled window gets
// no mouse input, the system passes it to the parent, and a label that does not notify lets it
// through the same way: the locked t1 and t2 still show why they are locked.
struct Tools {
    TOOLINFOW own{};
    TOOLINFOW onForm{};
};

Tools ToolsOf(const TControl::Native& part, wchar_t* text)
{
    Tools tools;
    tools.own.cbSize = sizeof tools.own;
    tools.own.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tools.own.hwnd = part.window;
    tools.own.uId = reinterpret_cast<UINT_PTR>(part.window);
    tools.own.lpszText = text;
    tools.onForm.cbSize = sizeof tools.onForm;
    tools.onForm.uFlags = TTF_SUBCLASS;
    tools.onForm.hwnd = part.owner.GetNative().window;
    tools.onForm.uId = reinterpret_cast<UINT_PTR>(part.window);
    tools.onForm.rect = RectangleOnForm(part);
    tools.onForm.lpszText = text;
    return tools;
}

} // namespace

void UpdateTooltip(TControl::Native& part)
{
    TForm::Native& form = part.owner.GetNative();
    if (form.tooltips == nullptr) {
        if (part.hint.empty())
            return;
        form.tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form.window, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
        if (form.tooltips == nullptr)
            return;
        SendMessageW(form.tooltips, TTM_SETMAXTIPWIDTH, 0, Scaled(HintWidth, form.dpi));
    }
    std::wstring text = ToWide(part.hint);
    Tools tools = ToolsOf(part, text.data());
    // Both gone before either comes back: a tooltip control may find a tool of a window's own
    // by the window alone, whichever window the request names.
    for (TOOLINFOW* tool : {&tools.own, &tools.onForm})
        SendMessageW(form.tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(tool));
    if (part.hint.empty())
        return;
    for (TOOLINFOW* tool : {&tools.own, &tools.onForm})
        SendMessageW(form.tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(tool));
}

// After the control changed its size: where the form hears the mouse for it.
void MoveTooltip(TControl::Native& part)
{
    HWND tooltips = part.owner.GetNative().tooltips;
    if (tooltips == nullptr || part.hint.empty())
        return;
    Tools tools = ToolsOf(part, nullptr);
    SendMessageW(tooltips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tools.onForm));
}

} // namespace Win32Backend
