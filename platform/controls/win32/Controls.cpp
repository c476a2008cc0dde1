// The controls on the Win32 API: each a child window of its form's window.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

using namespace Win32Backend;

namespace {

HFONT FontOf(const TForm& form, bool bold)
{
    const Fonts& fonts = form.GetNative().fonts;
    return bold ? fonts.bold : fonts.regular;
}

void UpdateAnnounced(TControl::Native& part, std::wstring_view caption)
{
    const bool unannounced = !IsAnnounced(part.decorative, FromWide(caption));
    if (unannounced != part.unannounced) {
        part.unannounced = unannounced;
        AnnotateHidden(part, unannounced);
    }
}

// A label's size for its caption at its form's resolution: a wrapping label keeps the layout's
// width, scaled.
SIZE LabelSize(TControl::Native& part, std::wstring_view caption)
{
    const RECT place = Scaled(part.layout, part.owner.GetNative().dpi);
    const CaptionSize measured = MeasureCaption(FontOf(part.owner, part.bold), caption, part.wordWrap, place.right - place.left);
    if (measured.inset != part.inset) {
        part.inset = measured.inset;
        InvalidateRect(part.window, nullptr, TRUE);
    }
    return measured.size;
}

void SetLabelCaption(TControl::Native& part, std::string_view caption)
{
    const std::wstring text = ToWide(caption);
    const SIZE size = LabelSize(part, text);
    RECT before;
    GetWindowRect(part.window, &before);
    // The caption it shows, at its size: nothing would change. Each calculation with t1 and t2
    // locked writes the same four axis values again.
    if (text == ReadWindowText(part.window) && before.right - before.left == size.cx && before.bottom - before.top == size.cy)
        return;
    SetWindowTextW(part.window, text.c_str());
    SetWindowPos(part.window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveTooltip(part);
    UpdateAnnounced(part, text);
    if (part.prompted != nullptr)
        Annotate(part.prompted->GetNative(), AccessibleText::Name, caption);
    // A transparent label paints no background of its own: what lies beneath it is painted
    // again first, or the new caption would stand on the old one.
    if ((GetWindowLongPtrW(part.window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0) {
        HWND parent = GetParent(part.window);
        RECT after;
        GetWindowRect(part.window, &after);
        UnionRect(&after, &after, &before);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&after), 2);
        RedrawWindow(parent, &after, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

} // namespace

// --- Shared by the backend ------------------------------------------------------------------

// Every control's window: a child of the form's, clipped by its later siblings, which stand
// above it, but for transparent ones, which let what lies beneath show through and so are
// painted after it (WS_EX_TRANSPARENT). Created where the row puts it, scaled to the form's
// resolution (a label then sizes itself to its caption), put above every control before it, in
// the font the row asks for.
HWND Win32Backend::CreateChild(TControl::Native& part, const wchar_t* className, std::wstring_view text, DWORD style,
                 DWORD extendedStyle, const TBounds& layout, HFONT font)
{
    const TForm::Native& form = part.owner.GetNative();
    part.layout = layout;
    const std::wstring caption(text);
    const RECT place = Scaled(layout, form.dpi);
    HWND window = CreateWindowExW(extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                  place.left, place.top, place.right - place.left, place.bottom - place.top, form.window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        throw Exception("Error creating window");
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&part));
    if (font != nullptr)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    part.window = window;
    return window;
}

TControl::NativePointer Win32Backend::NewPart(TControlKind kind, TForm& owner)
{
    return TControl::NativePointer(new TControl::Native(kind, owner));
}

RECT Win32Backend::Scaled(const TBounds& layout, int dpi)
{
    const int left = Scaled(layout.left, dpi);
    const int top = Scaled(layout.top, dpi);
    // The far edges scaled as well, so that controls that meet in the layout meet on the screen.
    return {left, top, Scaled(layout.left + layout.width, dpi), Scaled(layout.top + layout.height, dpi)};
}

void Win32Backend::LayOutControl(TControl::Native& part)
{
    const int dpi = part.owner.GetNative().dpi;
    if (part.kind == TControlKind::Label || part.kind == TControlKind::Edit || part.kind == TControlKind::Button)
        SendMessageW(part.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(part.owner, part.bold)), FALSE);
    RECT place = Scaled(part.layout, dpi);
    if (part.kind == TControlKind::Label) {
        const SIZE size = LabelSize(part, ReadWindowText(part.window));
        place.right = place.left + size.cx;
        place.bottom = place.top + size.cy;
    }
    SetWindowPos(part.window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    MoveTooltip(part);
    // The readout's box in the new font, beside the cursor where it now stands.
    if (part.kind == TControlKind::Image)
        PlaceReadoutBox(part);
}

// --- TControl -------------------------------------------------------------------------------

void TControl::DestroyNative::operator()(Native* native) const noexcept { delete native; }

TBounds TControl::Bounds() const
{
    RECT rectangle;
    GetWindowRect(m_native->window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, GetParent(m_native->window), reinterpret_cast<POINT*>(&rectangle), 2);
    const int dpi = m_native->owner.GetNative().dpi;
    return {MulDiv(rectangle.left, LayoutDpi, dpi), MulDiv(rectangle.top, LayoutDpi, dpi),
            MulDiv(rectangle.right - rectangle.left, LayoutDpi, dpi), MulDiv(rectangle.bottom - rectangle.top, LayoutDpi, dpi)};
}

bool TControl::Focused() const
{
    const TForm::Native& form = m_native->owner.GetNative();
    if (GetActiveWindow() == form.window && form.window != nullptr)
        return GetFocus() == m_native->window;
    return form.focus == this;
}

void TControl::SetFocus()
{
    TForm::Native& form = m_native->owner.GetNative();
    if (GetActiveWindow() == form.window && form.window != nullptr) {
        form.focus = this;
        ::SetFocus(m_native->window);
    } else {
        RecordFocus(form, *this);
    }
}

std::string TControl::Hint() const { return m_native->hint; }

void TControl::SetHint(std::string_view hint)
{
    m_native->hint = hint;
    UpdateTooltip(*m_native);
}

std::string TControl::Description() const { return m_native->description; }

void TControl::SetDescription(std::string_view description)
{
    if (description == m_native->description)
        return;
    m_native->description = description;
    Annotate(*m_native, AccessibleText::Description, description);
}

// The system's windows have no names of their own that tools could find a control by: tools
// find it by its place in the form and its class.
void TControl::SetToolkitName(std::string_view) {}

void TControl::SetAccessibleName(std::string_view name) { Annotate(*m_native, AccessibleText::Name, name); }

// Tab moves along the form's own cycle (MoveFocus), which holds only the controls the form put
// in it: a control left out of it is never reached by Tab already.
void TControl::RefuseTabFocus() {}

// --- TLabel ---------------------------------------------------------------------------------

namespace {

// Prefix characters shown as typed, "&" included: a caption is plain text.
TControl::NativePointer NewLabel(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TControlKind::Label, owner);
    part->wordWrap = row.options.wordWrap;
    part->selectable = row.options.selectable;
    part->decorative = row.options.decorative;
    part->bold = row.options.bold;
    DWORD style = SS_NOPREFIX | (row.options.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
    // A selectable label hears its clicks, which give it the focus the copy key needs.
    if (row.options.selectable)
        style |= SS_NOTIFY;
    const std::wstring caption = ToWide(row.text);
    CreateChild(*part, L"STATIC", caption, style, row.options.transparent ? WS_EX_TRANSPARENT : 0, row.bounds,
                FontOf(owner, row.options.bold));
    KeepCaptionWhole(*part);
    // Then at the size of its caption.
    const SIZE size = LabelSize(*part, caption);
    SetWindowPos(part->window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateAnnounced(*part, caption);
    return part;
}

} // namespace

TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewLabel(owner, row))
{
}

std::string TLabel::Caption() const { return FromWide(ReadWindowText(GetNative().window)); }

void TLabel::SetCaption(std::string_view caption) { SetLabelCaption(GetNative(), caption); }

// --- TEdit ----------------------------------------------------------------------------------

namespace {

TControl::NativePointer NewEdit(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TControlKind::Edit, owner);
    HWND window = CreateChild(*part, L"EDIT", ToWide(row.text), WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                              row.bounds, FontOf(owner, false));
    PaintLockedTextReadably(window);
    return part;
}

} // namespace

TEdit::TEdit(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewEdit(owner, row))
{
}

std::string TEdit::Text() const { return FromWide(ReadWindowText(GetNative().window)); }

// The caret after the text, as after typing it: the system's box puts it before the first
// character, where the next key would type in front of what the box holds.
void TEdit::SetText(std::string_view text)
{
    HWND box = GetNative().window;
    SetWindowTextW(box, ToWide(text).c_str());
    const LRESULT length = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(length), length);
}

bool TEdit::Enabled() const { return IsWindowEnabled(GetNative().window) != FALSE; }

void TEdit::SetEnabled(bool enabled) { EnableWindow(GetNative().window, enabled ? TRUE : FALSE); }

// --- TButton --------------------------------------------------------------------------------

namespace {

// A plain push button, never the default one: Enter presses the button that has the focus
// (PreTranslate), and no other.
TControl::NativePointer NewButton(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TControlKind::Button, owner);
    CreateChild(*part, L"BUTTON", ToWide(row.text), WS_TABSTOP | BS_PUSHBUTTON, 0, row.bounds, FontOf(owner, false));
    return part;
}

} // namespace

TButton::TButton(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewButton(owner, row))
{
}

std::string TButton::Caption() const { return FromWide(ReadWindowText(GetNative().window)); }

void TButton::SetCaption(std::string_view caption) { SetWindowTextW(GetNative().window, ToWide(caption).c_str()); }

// --- TBevel ---------------------------------------------------------------------------------

namespace {

// The system's etched frame, pressed in; standing out, the bump drawn by the form
// (WM_DRAWITEM). Either paints only its frame, and transparent, it lets what lies inside show.
TControl::NativePointer NewBevel(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TControlKind::Bevel, owner);
    CreateChild(*part, L"STATIC", L"", row.options.lowered ? SS_ETCHEDFRAME : SS_OWNERDRAW, WS_EX_TRANSPARENT, row.bounds,
                nullptr);
    return part;
}

} // namespace

TBevel::TBevel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewBevel(owner, row))
{
}
