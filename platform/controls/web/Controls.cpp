// The controls on the page's own elements: each an element in its form's client area, placed at
// its row's client coordinates (PageControls.js, style.css); the picture is Picture.cpp.

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"

#include <emscripten.h>

#include <array>

using namespace WebBackend;

namespace {

void SetText(Element element, std::string_view text) { page_set_text(element, text.data(), text.size()); }

std::string Text(Element element)
{
    // The lambda may run twice, so it must only read: ReadText offers 64 bytes first, and a text
    // of 100 bytes is asked for again with a buffer of 100, while one of 64 bytes fits at once.
    return ReadText([element](char* buffer, std::size_t capacity) { return page_text(element, buffer, capacity); });
}

} // namespace

// --- TControl -------------------------------------------------------------------------------

void TControl::DestroyNative::operator()(Native* native) const noexcept { delete native; }

TBounds TControl::Bounds() const
{
    // The page writes four ints through the bare pointer, and the braces below hand them to
    // TBounds by position, so the page's order and the members' order must agree.
    std::array<int, 4> bounds{};
    page_bounds(m_native->element, bounds.data());
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

bool TControl::Focused() const { return page_focused(m_native->element) != 0; }

void TControl::SetFocus() { page_focus(m_native->element); }

std::string TControl::Hint() const
{
    return ReadText([this](char* buffer, std::size_t capacity) { return page_hint(m_native->element, buffer, capacity); });
}

void TControl::SetHint(std::string_view hint) { page_set_hint(m_native->element, hint.data(), hint.size()); }

std::string TControl::Description() const
{
    return ReadText([this](char* buffer, std::size_t capacity) {
        return page_accessible_description(m_native->element, buffer, capacity);
    });
}

void TControl::SetDescription(std::string_view description)
{
    page_set_accessible_description(m_native->element, description.data(), description.size());
}

void TControl::SetToolkitName(std::string_view name) { page_set_name(m_native->element, name.data(), name.size()); }

void TControl::SetAccessibleName(std::string_view name) { page_set_accessible_name(m_native->element, name.data(), name.size()); }

// The call takes no flag, so nothing here puts the element back among the tab stops.
void TControl::RefuseTabFocus() { page_set_no_tab_stop(m_native->element); }

// --- TLabel ---------------------------------------------------------------------------------

namespace {

// A screen reader reads the label out as the shared rule says (IsAnnounced).
void ShowCaption(const TControl::Native& label, std::string_view caption)
{
    // The text and its announcement change together, since IsAnnounced depends on the caption as
    // well as on the decorative mark.
    SetText(label.element, caption);
    page_label_announced(label.element, IsAnnounced(label.decorative, caption));
}

TControl::NativePointer NewLabel(const TForm& owner, const TControlDescription& row)
{
    const Element label = NewElement(page_label_create, owner, row);
    page_label_style(label, row.options.bold, row.options.wordWrap, row.options.transparent);
    if (row.options.selectable)
        page_label_selectable(label);
    // From here the native part owns the element, and its destructor calls page_destroy.
    TControl::NativePointer native(new TControl::Native(label));
    // Set before ShowCaption, which reads it: with the default false, a decorative label would be
    // judged as an ordinary one.
    native->decorative = row.options.decorative;
    ShowCaption(*native, row.text);
    return native;
}

} // namespace

// NewLabel runs before the base is constructed and reads the owner's element, so the form must
// already have its native part.
TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewLabel(owner, row))
{
}

std::string TLabel::Caption() const { return Text(ElementOf(*this)); }

// Goes through ShowCaption, not SetText alone, so that each new caption is judged again for the
// screen reader.
void TLabel::SetCaption(std::string_view caption) { ShowCaption(GetNative(), caption); }

// --- TEdit ----------------------------------------------------------------------------------

namespace {

Element NewEdit(const TForm& owner, const TControlDescription& row)
{
    const Element edit = NewElement(page_edit_create, owner, row);
    SetText(edit, row.text);
    return edit;
}

} // namespace

// NewPart wraps the bare handle, so the element goes when the control does.
TEdit::TEdit(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewPart(NewEdit(owner, row)))
{
}

// The leading :: reaches the helper at the top; a plain Text here would find this member, which
// takes no argument.
std::string TEdit::Text() const { return ::Text(ElementOf(*this)); }

void TEdit::SetText(std::string_view text) { ::SetText(ElementOf(*this), text); }

bool TEdit::Enabled() const { return page_enabled(ElementOf(*this)) != 0; }

void TEdit::SetEnabled(bool enabled) { page_set_enabled(ElementOf(*this), enabled); }

// --- TButton --------------------------------------------------------------------------------

namespace {

// The page keeps the button's address and gives it back to PageClicked, so the button must stay at
// that address while its element lives.
Element NewButton(const TForm& owner, TButton& button, const TControlDescription& row)
{
    // The cast is needed because NewElement deduces its context type from both the create function
    // and the argument, and the two must be exactly void*.
    const Element element = NewElement(page_button_create, owner, row, static_cast<void*>(&button));
    SetText(element, row.text);
    return element;
}

} // namespace

// The button is not yet constructed when *this is passed, so NewButton may take its address but
// not touch its members.
TButton::TButton(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewPart(NewButton(owner, *this, row)))
{
}

std::string TButton::Caption() const { return Text(ElementOf(*this)); }

void TButton::SetCaption(std::string_view caption) { SetText(ElementOf(*this), caption); }

// A click on the button's element: by the mouse, or by Space or Enter while it has the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void PageClicked(TButton* button) noexcept { CallHandler(button->OnClick); }

// --- TBevel ---------------------------------------------------------------------------------

namespace {

Element NewBevel(const TForm& owner, const TControlDescription& row)
{
    const Element bevel = NewElement(page_bevel_create, owner, row);
    page_bevel_style(bevel, row.options.lowered);
    return bevel;
}

} // namespace

TBevel::TBevel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewPart(NewBevel(owner, row)))
{
}
