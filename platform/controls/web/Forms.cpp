// The form, the application object and the system services on the page.

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/ErrorReport.h"
#include "platform/numeric/Conversions.h"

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
    return native;
}

void TForm::DestroyNative::operator()(Native* native) const noexcept { delete native; }


void TForm::SetTabOrder(std::span<TControl* const> cycle)
{
    std::vector<int> elements;
    for (TControl* control : cycle)
        elements.push_back(control->GetNative().element);
    page_set_tab_cycle(elements.data(), elements.size());
    if (!cycle.empty())
        cycle.front()->SetFocus();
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

void TForm::Close()
{
    page_form_hide(m_native->element);
    if (::Application && ::Application->MainForm() == this)
        ::Application->Terminate();
}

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
    TRaster raster(size[0], size[1]);
    for (int y = 0; y < size[1]; ++y)
        for (int x = 0; x < size[0]; ++x)
            raster.SetPixel(x, y, words[static_cast<std::size_t>(y) * static_cast<std::size_t>(size[0]) + static_cast<std::size_t>(x)] & 0xFFFFFF);
    return raster;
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

// --- TApplication ---------------------------------------------------------------------------

namespace {

// The page learns once that the program is over: it takes the forms off the page and says so,
// after any error box that is still open.
void EndProgram(TApplication::Native& native)
{
    if (native.ended)
        return;
    native.ended = true;
    page_watch_language(false);
    page_program_end();
}

} // namespace

TApplication::NativePointer TApplication::CreateNative(int argc, char** argv)
{
    NativePointer native(new Native);
    // The program's name is the page's setting thisProgram, "operator-reliability" (page.js).
    native->program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    page_watch_language(true);
    return native;
}

// Reached only when the program ends without running the loop (a form that failed to start),
// or for an automation session's application.
void TApplication::DestroyNative::operator()(Native* native) const noexcept
{
    EndProgram(*native);
    delete native;
}

std::string TApplication::ExecutablePath() const { return m_native->program; }

// A page cannot wait for events in a loop of its own: the browser's event loop is the loop, and
// every event comes in through a listener of the page, which calls the program's entries. So the
// program is handed to the browser without returning: emscripten_exit_with_live_runtime unwinds
// to the page by a JavaScript exception, which runs no C++ destructor and leaves the stack
// pointer below main's frame. main never returns, its application object stays where it is with
// the forms it owns, and the runtime stays alive for the listeners. When the main form closes,
// Terminate tells the page that the program is over; the page drops the whole instance and
// starts a new one on request.
void TApplication::RunEventLoop() { emscripten_exit_with_live_runtime(); }

void TApplication::QuitEventLoop() { EndProgram(*m_native); }

// The message's words marked with their language for a screen reader, the quoted text not.
void TApplication::ShowErrorBox(const TErrorText& text)
{
    page_show_error(m_title.data(), m_title.size(), text.language.data(), text.language.size(), text.before.data(),
                    text.before.size(), text.quoted.data(), text.quoted.size(), text.after.data(), text.after.size());
}

// --- System services ------------------------------------------------------------------------

void ReadLocaleDecimalSeparator()
{
    SetDecimalSeparator(SeparatorFromLocaleSymbol(ReadText(page_locale_decimal)));
}

// The page announces a change of the browser's languages.
extern "C" EMSCRIPTEN_KEEPALIVE void PageLanguageChanged() noexcept { CallHandler(ReadLocaleDecimalSeparator); }

// What the numeric keypad's decimal key types.
extern "C" EMSCRIPTEN_KEEPALIVE char32_t PageDecimalSeparator() noexcept { return DecimalSeparator(); }

void SetClipboardText(std::string_view text) { page_copy_text(text.data(), text.size()); }

std::optional<std::string>& WebBackend::SaveAnswer()
{
    static std::optional<std::string> answer;
    return answer;
}

// A tool's answer stands in for a desktop's dialog, which takes the format from the name typed;
// a person's download has no choice.
bool SaveDialogChoosesFormat() noexcept { return false; }

// The page cannot reach the user's files: the browser offers the contents as a download, to be
// saved where its settings say, and the page learns nothing of a cancel. A tool's answer takes
// the browser's place, and the format of its path is the one written.
bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents)
{
    assert(!formats.empty());
    const std::string offered = WithFormatExtension(baseName, formats, 0);
    const std::optional<std::string>& answer = SaveAnswer();
    const std::vector<std::uint8_t> bytes = contents(answer ? FormatOfPath(*answer, formats, 0) : 0);
    page_save_file(offered.data(), offered.size(), bytes.data(), bytes.size());
    return !answer || !answer->empty();
}
