// The controls on the page's own elements: each an element in its form's client area, placed at
// its row's client coordinates (PageControls.js, PagePicture.js, style.css).

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"

#include <emscripten.h>

#include <array>
#include <cassert>
#include <vector>

using namespace WebBackend;

namespace {

Element FormElement(const TForm& form) { return form.GetNative().element; }

Element ElementOf(const TControl& control) { return control.GetNative().element; }

// What every control takes from its row once its element exists: its name, the name a screen
// reader gives it, and no focus by Tab outside the Tab cycle (the form orders the cycle).
TControl::NativePointer Adopt(Element element, const TControlDescription& row)
{
    page_set_name(element, row.name.data(), row.name.size());
    if (!row.options.accessibleName.empty())
        page_set_accessible_name(element, row.options.accessibleName.data(), row.options.accessibleName.size());
    if (row.tabOrder == NoTabStop)
        page_set_no_tab_stop(element);
    return TControl::NativePointer(new TControl::Native(element));
}

// The kind's element at the row's place: page_label_create, page_edit_create and the others.
template <typename... Context>
Element NewElement(int (*create)(int, int, int, int, int, Context...), const TForm& owner, const TControlDescription& row,
                   Context... context)
{
    const TBounds& bounds = row.bounds;
    return create(FormElement(owner), bounds.left, bounds.top, bounds.width, bounds.height, context...);
}

void SetText(Element element, std::string_view text) { page_set_text(element, text.data(), text.size()); }

std::string Text(Element element)
{
    return ReadText([element](char* buffer, std::size_t capacity) { return page_text(element, buffer, capacity); });
}

} // namespace

// --- TControl -------------------------------------------------------------------------------

void TControl::DestroyNative::operator()(Native* native) const noexcept { delete native; }

TBounds TControl::Bounds() const
{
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

// --- TLabel ---------------------------------------------------------------------------------

namespace {

Element NewLabel(const TForm& owner, const TControlDescription& row)
{
    const Element label = NewElement(page_label_create, owner, row);
    page_label_style(label, row.options.bold, row.options.wordWrap, row.options.transparent);
    if (row.options.selectable)
        page_label_selectable(label);
    if (row.options.decorative)
        page_label_decorative(label);
    SetText(label, row.text);
    return label;
}

} // namespace

TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(NewLabel(owner, row), row))
{
}

std::string TLabel::Caption() const { return Text(ElementOf(*this)); }

void TLabel::SetCaption(std::string_view caption) { SetText(ElementOf(*this), caption); }

// --- TEdit ----------------------------------------------------------------------------------

namespace {

Element NewEdit(const TForm& owner, const TControlDescription& row)
{
    const Element edit = NewElement(page_edit_create, owner, row);
    SetText(edit, row.text);
    return edit;
}

} // namespace

TEdit::TEdit(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(NewEdit(owner, row), row))
{
}

std::string TEdit::Text() const { return ::Text(ElementOf(*this)); }

void TEdit::SetText(std::string_view text) { ::SetText(ElementOf(*this), text); }

bool TEdit::Enabled() const { return page_enabled(ElementOf(*this)) != 0; }

void TEdit::SetEnabled(bool enabled) { page_set_enabled(ElementOf(*this), enabled); }

// --- TButton --------------------------------------------------------------------------------

namespace {

Element NewButton(const TForm& owner, TButton& button, const TControlDescription& row)
{
    const Element element = NewElement(page_button_create, owner, row, static_cast<void*>(&button));
    SetText(element, row.text);
    return element;
}

} // namespace

TButton::TButton(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(NewButton(owner, *this, row), row))
{
}

std::string TButton::Caption() const { return Text(ElementOf(*this)); }

void TButton::SetCaption(std::string_view caption) { SetText(ElementOf(*this), caption); }

// A click on the button's element: by the mouse, or by Space or Enter while it has the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void PageClicked(TButton* button) noexcept { CallHandler(button->OnClick); }

// --- TImage ---------------------------------------------------------------------------------

TControl::NativePointer TImage::CreateNative(TForm& owner, const TControlDescription& row, TImage& image)
{
    const Element element = NewElement(page_image_create, owner, row);
    const TRaster& raster = image.Raster();
    const std::string copyKeys = ShortCutText({.letter = 'C', .control = true});
    page_image_attach(element, raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(), CopyCommandCaption.data(),
                      CopyCommandCaption.size(), copyKeys.data(), copyKeys.size(), &image);
    NativePointer native = Adopt(element, row);
    // Its readout and its events: Picture.cpp.
    native->form = &owner;
    page_image_readout_attach(element, &image);
    return native;
}

void TImage::Invalidate() { page_image_invalidate(ElementOf(*this)); }

void TImage::AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute)
{
    // The short cut as the menu shows it, beside the command.
    const std::string keys = shortCut ? ShortCutText(*shortCut) : std::string();
    std::vector<TNotifyEvent>& commands = GetNative().commands;
    commands.push_back(std::move(onExecute));
    page_image_add_menu_command(ElementOf(*this), caption.data(), caption.size(), keys.data(), keys.size(), this,
                                static_cast<int>(commands.size() - 1));
}

// The picture's copy command, or the copy key while it has the focus: the program's own picture
// where it gives one, the raster otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE void PagePictureCopy(TImage* image) noexcept
{
    CallHandler([image] {
        if (image->OnCopy)
            image->OnCopy();
        else
            SetClipboardPicture(image->Raster());
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE void PageMenuCommand(TImage* image, int index) noexcept
{
    const std::vector<TNotifyEvent>& commands = image->GetNative().commands;
    assert(index >= 0 && static_cast<std::size_t>(index) < commands.size());
    CallHandler(commands[static_cast<std::size_t>(index)]);
}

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
    : TControl(row.name, Adopt(NewBevel(owner, row), row))
{
}
