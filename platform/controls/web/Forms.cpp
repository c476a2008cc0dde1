// The form on the page: a box with the caption as its title bar and a close box, over a client
// area of the layout's size, laid out anew where the screen cannot hold it (PageForm.js,
// PageLayout.js).

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/Readability.h"

#include <emscripten.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

using namespace WebBackend;

namespace {

// A family as a CSS string.
std::string Quoted(std::string_view family)
{
    std::string quoted = "\"";
    for (const char c : family) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string WebBackend::FontStack(std::string_view family)
{
    std::string stack = Quoted(family);
    for (const std::string_view standIn : FontStandIns())
        stack += ", " + Quoted(standIn);
    return stack + ", sans-serif";
}

// --- TForm ----------------------------------------------------------------------------------

TForm::NativePointer TForm::CreateNative(TForm& form, const TFormDescription& description)
{
    const std::string font = FontStack(description.fontFamily);
    // The outer position is the desktop's; on the page the window stands where the page puts it.
    NativePointer native(new Native(page_form_create(description.caption.data(), description.caption.size(),
                                                     description.clientWidth, description.clientHeight, font.data(),
                                                     font.size(), description.fontPixelSize, &form)));
    // The browser's own Print asks the form for its print source (Report.cpp).
    page_print_watch(native->element, &form);
    // The grey of a locked box's text, for the field the page's style gives it.
    page_form_set_locked_text(native->element, ReadableLockedText(page_form_locked_field(native->element)));
    return native;
}

void TForm::DestroyNative::operator()(Native* native) const noexcept { delete native; }

void TForm::SetTabOrder(std::span<TControl* const> cycle)
{
    std::vector<int> elements;
    for (TControl* control : cycle)
        elements.push_back(control->GetNative().element);
    page_set_tab_cycle(elements.data(), elements.size());
}

void TForm::SetFocusControl(TLabel& prompt, TControl& control)
{
    page_set_labelled_by(control.GetNative().element, prompt.GetNative().element);
}

std::string TForm::Caption() const
{
    return ReadText([this](char* buffer, std::size_t capacity) {
        return page_form_caption(m_native->element, buffer, capacity);
    });
}

void TForm::HideWindow() { page_form_hide(m_native->element); }

void TForm::Show() { page_form_show(m_native->element); }

bool TForm::Visible() const { return page_form_visible(m_native->element) != 0; }

void TForm::AddShortCut(TShortCut shortCut, TNotifyEvent onExecute)
{
    assert(shortCut.letter >= 'A' && shortCut.letter <= 'Z');
    m_native->shortCuts.push_back(std::move(onExecute));
    page_form_add_short_cut(m_native->element, shortCut.letter, shortCut.control, shortCut.shift, this,
                            static_cast<int>(m_native->shortCuts.size() - 1));
}

double TForm::ScreenScale() const { return page_screen_scale(); }

// Drawn again by the page from its layout (PageSnapshot.js): a page cannot read its pixels off the screen.
TRaster TForm::Snapshot(TBounds area) const
{
    std::array<int, 2> size{};
    page_form_snapshot(m_native->element, area.left, area.top, area.width, area.height, size.data());
    std::vector<std::uint32_t> words(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]));
    page_form_snapshot_copy(words.data());
    return TRaster::FromScreenWords(words.data(), size[0], size[1], size[0]);
}

// The form's close box, as the desktop's closes the window.
extern "C" EMSCRIPTEN_KEEPALIVE void PageCloseRequested(TForm* form) noexcept
{
    CallHandler([form] { form->Close(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void PageShortCut(TForm* form, int index) noexcept
{
    const std::vector<TNotifyEvent>& shortCuts = form->GetNative().shortCuts;
    assert(index >= 0 && static_cast<std::size_t>(index) < shortCuts.size());
    CallHandler(shortCuts[static_cast<std::size_t>(index)]);
}
