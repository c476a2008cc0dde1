#pragma once

// What tools and tests that drive the program need beyond what the program itself uses: the
// toolkit started without a screen or a person, the event loop's work done on request, clicks
// as a person makes them, and the error boxes recorded and closed as a person would with OK.
// Neutral like the controls; each backend defines it. The program never uses it.

#include "platform/controls/Forms.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Automation {

// The toolkit and the application object, started as the program starts them but on no screen
// a person sees (Qt's offscreen platform; a window that is never shown), with the toolkit's own
// look whatever the desktop's settings, and settings of its own that leave the user's alone. Every warning of the toolkit goes to onWarning, since a
// clean terminal is part of what is tested. One session at a time, for the life of the process
// or a test run.
class Session {
public:
    Session(std::string_view programName, std::function<void(std::string_view warning)> onWarning);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    TApplication& Application() noexcept { return *m_application; }

    struct Native;
    Native& GetNative() const noexcept { return *m_native; }

private:
    std::unique_ptr<Native> m_native;            // the environment, before the application
    std::unique_ptr<TApplication> m_application;
};

// What the event loop does before it waits for the next input: posted events, paints, deferred
// deletions.
void ProcessEvents();

// The button pressed and released by the mouse, through the toolkit's own dispatch: OnClick
// runs and a failure goes to the application's report, as for a person's click.
void Click(TButton& button);

// Shows the form and waits until it is active and exposed, as it is once the loop runs; false
// when it does not get there within a few seconds.
bool ShowActive(TForm& form);

// What an error box showed.
struct ShownBox {
    std::string caption;
    std::string text;
};

// While it lives, records every error box that the application shows and closes it with its OK
// button, from inside the box's own modal loop, as a person would.
class BoxCatcher {
public:
    BoxCatcher();
    ~BoxCatcher();
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    const std::vector<ShownBox>& Boxes() const noexcept { return m_boxes; }

    // Where the backend records what it saw.
    std::vector<ShownBox>& Record() noexcept { return m_boxes; }

    struct Native;
    Native& GetNative() const noexcept { return *m_native; }

private:
    std::vector<ShownBox> m_boxes;
    std::unique_ptr<Native> m_native;
};

// --- What the behaviour suite asks of every backend ----------------------------------------
//
// The same scripts drive the window on every backend (tools/driver), so what they do and read
// goes through these, each done the way the toolkit does it for a person or a screen reader.

// A key as a person presses it on the keyboard, with Ctrl and Shift as given.
enum class Key { Tab, Enter, Space, Escape, KeypadDecimal, Left, Right, Home, End, PageUp, PageDown, Letter };
struct Keystroke {
    Key key;
    char letter = 0;  // for Key::Letter: "A" ... "Z"
    bool control = false;
    bool shift = false;
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Sends the keystroke to the control of the form that has the focus (the form itself when none
// has), through the toolkit's own dispatch, so that the Tab cycle, a button's Enter and Space,
// the keypad's separator and the form's short cuts all work as for a person. What it runs and
// what that sets off (an error box, a save dialog) is done before it returns; a failure goes to
// the application's report.
void Press(TForm& form, Keystroke keystroke);

// The clipboard's text as another program would paste it: UTF-8, lines ended by "\n" whatever
// the system's own line end; empty when it holds no text.
std::string ClipboardText();

// What a screen reader is told of a control, read through the toolkit's accessibility where it
// can be read back, from what the backend told it otherwise.
struct AccessibleView {
    bool announced = false;   // false: passed over, as an ornament or a blank caption is
    std::string name;         // its prompt's caption, its own caption, or its row's name for it
    std::string description;  // what is said besides the name; empty for nothing
    std::string value;        // a picture's readout, lines ended by "\n"; empty for none
};
AccessibleView Accessible(const TControl& control);

// The pointer moved over pixel `at` of the picture's raster, as a mouse moves there, through the
// toolkit's own dispatch; without a point, moved off the picture. What it sets off is done
// before it returns.
void MovePointer(TImage& image, std::optional<TPoint> at);

// What the picture's readout shows on the screen, read from what the toolkit shows: its lines
// ended by "\n" but the last; empty where it shows none.
std::string ReadoutText(const TImage& image);

// A label's or a button's size on the screen and the least size that shows its whole text as the
// control lays it out there (a wrapping label at its own width), both in device pixels at the
// screen's scale, as the toolkit measures the text it paints.
struct TextExtent {
    int width;
    int height;
    int neededWidth;
    int neededHeight;
};
TextExtent MeasureText(const TControl& control);

// While it lives, answers every save dialog the application opens as a person would: with
// `path` chosen, or cancelled where `path` is empty. Records the name each dialog offered.
class SaveDialogAnswer {
public:
    explicit SaveDialogAnswer(std::string path);
    ~SaveDialogAnswer();
    SaveDialogAnswer(const SaveDialogAnswer&) = delete;
    SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;

    const std::string& Path() const noexcept { return m_path; }
    const std::vector<std::string>& Offered() const noexcept { return m_offered; }
    // Where the backend records what a dialog offered.
    std::vector<std::string>& RecordOffered() noexcept { return m_offered; }

    struct Native;
    Native& GetNative() const noexcept { return *m_native; }

private:
    std::string m_path;
    std::vector<std::string> m_offered;
    std::unique_ptr<Native> m_native;
};

// While it lives, answers every print dialog the application opens as a person would: by printing
// to the file `path`, or cancelled where `path` is empty. What the file holds is the backend's
// own printer's output: on Qt a PDF; on Win32 an enhanced metafile of the page at 600 dpi, drawn
// by the function that draws the printer's page.
class PrintDialogAnswer {
public:
    explicit PrintDialogAnswer(std::string path);
    ~PrintDialogAnswer();
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;

    const std::string& Path() const noexcept { return m_path; }

private:
    std::string m_path;
};

// Of the backend, for PrintDialogAnswer: from now on, print to the file `path` in the print
// dialog's place (cancel for an empty one); with none, a person answers again.
void AnswerPrintDialogs(const std::string* path);

} // namespace Automation
