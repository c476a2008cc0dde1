// The controls driven without a person on the page, for a driver that a test page hosts
// (tools/driver/web): clicks through the page's own dispatch, keys and the pointer through the
// browser's input as a keyboard's and a mouse's, the error boxes recorded and closed with OK,
// downloads answered as save dialogs, prints answered by the browser printing to a file, and
// what the browser's accessibility tree tells a screen reader. The page's side is
// PageAutomation.js, whose waits let the browser run while the program's stack is put aside.

#include "platform/controls/Automation.h"
#include "platform/controls/Conventions.h"
#include "platform/controls/web/Native.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>

using namespace WebBackend;

extern "C" {

void page_automation_settle();
void page_automation_press(const char* key, std::size_t length, int control, int shift);
int page_automation_open_box();
void page_automation_close_box();
void page_automation_click(int element);
void page_automation_read_clipboard();
int page_automation_accessible(int element);
void page_automation_point(int element, int x, int y);
std::size_t page_automation_readout_text(int element, char* buffer, std::size_t capacity);
std::size_t page_automation_result(int index, char* buffer, std::size_t capacity);
void page_automation_answer_saves(const char* path, std::size_t length);
void page_automation_stop_saves();
int page_automation_take_offered();
void page_automation_measure(int element, int* extent);
void page_automation_answer_prints(const char* path, std::size_t length);
void page_automation_stop_prints();

} // extern "C"

namespace Automation {

namespace {

std::string Result(int index)
{
    return ReadText([index](char* buffer, std::size_t capacity) { return page_automation_result(index, buffer, capacity); });
}

// The catcher and the answer that live now, each standing in for the one made before it: each
// records what the event loop's work shows.
BoxCatcher* catching = nullptr;
SaveDialogAnswer* answering = nullptr;

// Takes `leaving` out of the chain that starts at `latest` and runs through each one's `before`,
// whichever place it has in it: one made later may go first.
template <typename Living>
void Unlink(Living*& latest, Living* leaving)
{
    for (Living** link = &latest; *link != nullptr; link = &(*link)->GetNative().before) {
        if (*link == leaving) {
            *link = leaving->GetNative().before;
            return;
        }
    }
}

} // namespace

// The page writes no warnings of its own for the program; a test host reads the console.
struct Session::Native {
    explicit Native(std::string_view programName)
        : program(programName)
    {
    }

    std::string program;
    char* argv[2] = {program.data(), nullptr};
};

Session::Session(std::string_view programName, std::function<void(std::string_view)>)
    : m_native(std::make_unique<Native>(programName))
    , m_application(std::make_unique<TApplication>(1, m_native->argv))
{
}

Session::~Session()
{
    m_application.reset();
    m_native.reset();
}

// The browser's event loop runs a task and a frame; then every box a catcher lives for is
// recorded and closed, one after the other as they come, and the names the save dialogs
// offered are noted.
void ProcessEvents()
{
    page_automation_settle();
    while (catching != nullptr && page_automation_open_box() != 0) {
        catching->Record().push_back({Result(0), Result(1)});
        page_automation_close_box();
        page_automation_settle();
    }
    while (answering != nullptr && page_automation_take_offered() != 0)
        answering->RecordOffered().push_back(Result(0));
}

void Click(TButton& button) { page_automation_click(ElementOf(button)); }

// A form on the page is shown at once: the page is the screen, and the form has its focus.
bool ShowActive(TForm& form)
{
    form.Show();
    ProcessEvents();
    return form.Visible();
}

struct BoxCatcher::Native {
    BoxCatcher* before = nullptr;  // the catcher this one stands in for while it lives
};

BoxCatcher::BoxCatcher()
    : m_native(std::make_unique<Native>())
{
    m_native->before = catching;
    catching = this;
}

BoxCatcher::~BoxCatcher() { Unlink(catching, this); }

namespace {

// The key's code, as the browser names the key on the keyboard.
std::string KeyCode(const Keystroke& keystroke)
{
    switch (keystroke.key) {
    case Key::Tab: return "Tab";
    case Key::Enter: return "Enter";
    case Key::Space: return "Space";
    case Key::Escape: return "Escape";
    case Key::KeypadDecimal: return "NumpadDecimal";
    case Key::Left: return "ArrowLeft";
    case Key::Right: return "ArrowRight";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PageUp: return "PageUp";
    case Key::PageDown: return "PageDown";
    case Key::Letter: return std::string("Key") + keystroke.letter;
    }
    assert(false && "a key without a code");
    return "";
}

} // namespace

// The page's key listeners and the browser's own keys (Tab, a button's Enter and Space) act on
// the element with the focus, as for a person; the form on the page always has the keyboard.
void Press(TForm&, Keystroke keystroke)
{
    const std::string code = KeyCode(keystroke);
    page_automation_press(code.data(), code.size(), keystroke.control, keystroke.shift);
}

std::string ClipboardText()
{
    page_automation_read_clipboard();
    return WithLineEnds(Result(0), "\n");
}

AccessibleView Accessible(const TControl& control)
{
    AccessibleView view;
    view.announced = page_automation_accessible(ElementOf(control)) != 0;
    if (view.announced) {
        view.name = Result(0);
        view.description = Result(1);
        view.value = Result(2);
    }
    return view;
}

// The harness moves the browser's mouse there, as a person's hand does; off the picture, to the
// page's corner.
void MovePointer(TImage& image, std::optional<TPoint> at)
{
    const TPoint to = at.value_or(TPoint{-1, -1});
    page_automation_point(ElementOf(image), to.x, to.y);
    ProcessEvents();
}

std::string ReadoutText(const TImage& image)
{
    return ReadText([&image](char* buffer, std::size_t capacity) {
        return page_automation_readout_text(ElementOf(image), buffer, capacity);
    });
}

TextExtent MeasureText(const TControl& control)
{
    std::array<int, 4> extent{};
    page_automation_measure(ElementOf(control), extent.data());
    return {extent[0], extent[1], extent[2], extent[3]};
}

// The page offers a file as a download; the answer takes the place of the browser's.
struct SaveDialogAnswer::Native {
    SaveDialogAnswer* before = nullptr;
};

SaveDialogAnswer::SaveDialogAnswer(std::string path)
    : m_path(std::move(path))
    , m_native(std::make_unique<Native>())
{
    m_native->before = answering;
    answering = this;
    WebBackend::SaveAnswer() = m_path;
    page_automation_answer_saves(m_path.data(), m_path.size());
}

SaveDialogAnswer::~SaveDialogAnswer()
{
    Unlink(answering, this);
    if (answering != nullptr) {
        WebBackend::SaveAnswer() = answering->Path();
        page_automation_answer_saves(answering->Path().data(), answering->Path().size());
    } else {
        WebBackend::SaveAnswer().reset();
        page_automation_stop_saves();
    }
}

// The browser's print dialog answered in its place: the page for the printer printed by the
// browser itself to a PDF file at the path (the host prints the page, as its "Save as PDF"
// does), or the print cancelled for none.
void AnswerPrintDialogs(const std::string* path)
{
    if (path != nullptr)
        page_automation_answer_prints(path->data(), path->size());
    else
        page_automation_stop_prints();
}

} // namespace Automation
