// The application object on the page: the program handed to the browser's event loop, and the
// page told once that it is over; the decimal separator of the browser's languages (PageSystem.js,
// PageDialogs.js).

#include "platform/controls/web/Native.h"

#include "platform/numeric/Conversions.h"

#include <emscripten.h>

#include <string>

using namespace WebBackend;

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

void ReadLocaleDecimalSeparator()
{
    SetDecimalSeparator(SeparatorFromLocaleSymbol(ReadText(page_locale_decimal)));
}

// The page announces a change of the browser's languages.
extern "C" EMSCRIPTEN_KEEPALIVE void PageLanguageChanged() noexcept { CallHandler(ReadLocaleDecimalSeparator); }

// What the numeric keypad's decimal key types.
extern "C" EMSCRIPTEN_KEEPALIVE char32_t PageDecimalSeparator() noexcept { return DecimalSeparator(); }
