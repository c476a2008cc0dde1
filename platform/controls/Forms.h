#pragma once

// The form and the application object, as neutral as the controls: no toolkit type here.
//
// A form is built from a description: the window's own properties and one row per control, in
// the order the controls are created. A window's layout is therefore data, and the code of a
// form class holds only its references to the controls and its handlers.
//
// The application object creates the forms, runs the event loop and reports failures: an
// Exception that escapes a click handler or the dispatch of any event is shown in the error box
// and the loop goes on with the next event. Nothing here catches any other kind of exception.

#include "platform/controls/Controls.h"
#include "platform/controls/Conventions.h"
#include "platform/controls/ErrorReport.h"
#include "platform/controls/Report.h"
#include "platform/numeric/Exceptions.h"

#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TControlKind { Label, Edit, Button, Image, Bevel };

struct TControlOptions {
    bool bold = false;         // labels: the form's font in bold
    bool wordWrap = false;     // labels: keep the width, break the caption into lines
    bool transparent = false;  // labels: let what lies behind show through
    bool lowered = false;      // bevels: pressed into the form rather than standing out
    // Labels: the caption can be selected with the mouse and copied. Such a label takes the
    // focus when clicked, so that the copy key reaches it, but never by Tab.
    bool selectable = false;
    // Labels: the control this label is the prompt of; a screen reader names that control by
    // the label's caption.
    std::string_view focusControl = {};
    // For a screen reader: the name of a control that shows no caption of its own, and what it
    // says of the control besides its name: this text, or the caption of the label named by
    // describedBy (the explanation beside a box).
    std::string_view accessibleName = {};
    std::string_view accessibleDescription = {};
    std::string_view describedBy = {};
    // Labels: an ornament, such as a fraction bar, that a screen reader does not announce.
    bool decorative = false;
    // The tooltip the control starts with.
    std::string_view hint = {};
};

inline constexpr int NoTabStop = -1;

struct TControlDescription {
    TControlKind kind;
    std::string_view name;
    // A label sizes itself to its caption: only its left and top stay, and its width when it
    // wraps. Every other control keeps these bounds.
    TBounds bounds;
    std::string_view text;  // the caption of a label or button, the initial text of an edit box
    TControlOptions options = {};
    int tabOrder = NoTabStop;       // the place in the Tab cycle, from 0; without one, no focus
    std::string_view onClick = {};  // buttons: the name of the form's published handler
};

struct TFormDescription {
    std::string_view caption;
    int left;  // the outer window on the screen, frame included
    int top;
    int clientWidth;  // fixed: the window can be neither resized nor maximised
    int clientHeight;
    std::string_view fontFamily;  // each backend knows the stand-ins for a missing family
    int fontPixelSize;
    std::span<const TControlDescription> controls;
};

// A fixed-size top-level window with a title bar, minimise and close boxes, in the button-face
// colour. It owns its controls. Closing the application's main form, by its close box or by
// Close, ends the application's event loop.
class TForm {
public:
    // Builds the window and its controls; the focus goes to the first control of the Tab
    // cycle once the window is active. Controls outside the Tab cycle take no focus by Tab;
    // those that copy (a selectable label, a picture) still take it by a click. The
    // description is only read here.
    explicit TForm(const TFormDescription& description);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    // Takes the window off the screen; the form and its controls live on. Closing the
    // application's main form ends its event loop. The window's close box does the same.
    void Close();
    // Shows the window as laid out and activates it.
    void Show();
    bool Visible() const;

    // The control that holds the focus, or that gets it when the window is next activated;
    // null when none of the form's controls does.
    TControl* ActiveControl() const;

    // The control of the row named `name` when it is a Control; null otherwise.
    template <typename Control>
    Control* FindControl(std::string_view name) const
    {
        for (const auto& control : m_controls)
            if (control->Name() == name)
                return dynamic_cast<Control*>(control.get());
        return nullptr;
    }
    // The controls in the order of their rows.
    std::span<const std::unique_ptr<TControl>> Controls() const noexcept { return m_controls; }

    // Moves the focus to the control after `from` in the Tab cycle (before it, backwards),
    // passing over locked boxes and wrapping round, as Tab does there; from the first of the
    // cycle where `from` is not in it. Nothing where no control of the cycle can take it.
    void SelectNext(const TControl* from, bool forward);
    // The first control of the Tab cycle, where the focus goes at start; null without one.
    TControl* FirstInTabCycle() const noexcept { return m_tabCycle.empty() ? nullptr : m_tabCycle.front(); }

    // Runs onExecute when the short cut is pressed anywhere in the window, whichever control has
    // the focus.
    void AddShortCut(TShortCut shortCut, TNotifyEvent onExecute);

    // The part `area` of the client area as the window shows it now, every control painted, in
    // the screen's pixels (twice the size on a screen scaled by 2).
    TRaster Snapshot(TBounds area) const;
    // The device pixels a layout pixel of the window takes on the screen it is on: 1.5 at 150 %.
    double ScreenScale() const;

    // What the system's own print command prints of the window where it has one beside the
    // program's (a page in a browser): the program's picture for a report, composed when asked.
    void SetPrintSource(std::function<TReportPicture()> source) { m_printSource = std::move(source); }
    const std::function<TReportPicture()>& PrintSource() const noexcept { return m_printSource; }

    // The toolkit's part. Only the backend knows what it holds.
    struct Native;
    Native& GetNative() const noexcept { return *m_native; }

protected:
    template <typename Form>
    struct TPublishedMethod {
        std::string_view name;
        void (Form::*method)();
    };

    // For a form class's references: the control must exist, of that kind, since the form's
    // own description names it.
    template <typename Control>
    Control* Component(std::string_view name) const
    {
        Control* control = FindControl<Control>(name);
        assert(control != nullptr);
        return control;
    }

    // Binds each button whose row names a handler to the published method of that name.
    template <typename Form>
    void BindEvents(Form& form, std::span<const TPublishedMethod<Form>> methods)
    {
        for (std::size_t i = 0; i < m_onClick.size(); ++i) {
            if (m_onClick[i].empty())
                continue;
            auto* button = dynamic_cast<TButton*>(m_controls[i].get());
            assert(button != nullptr);
            [[maybe_unused]] bool bound = false;
            for (const TPublishedMethod<Form>& published : methods) {
                if (published.name == m_onClick[i]) {
                    button->OnClick = [&form, method = published.method] { (form.*method)(); };
                    bound = true;
                }
            }
            assert(bound);
        }
    }

private:
    // The backend's part is made and destroyed by the backend; the rest of the form is shared.
    struct DestroyNative {
        void operator()(Native* native) const noexcept;
    };
    using NativePointer = std::unique_ptr<Native, DestroyNative>;

    static NativePointer CreateNative(TForm& form, const TFormDescription& description);
    // The Tab cycle, in order (the form gives its first control the focus).
    void SetTabOrder(std::span<TControl* const> cycle);
    // The window off the screen, as Close wants it (the form ends the loop where it must).
    void HideWindow();
    // A prompt names its control for a screen reader once both exist.
    static void SetFocusControl(TLabel& prompt, TControl& control);

    NativePointer m_native;  // declared first: the controls go before their window
    std::vector<std::unique_ptr<TControl>> m_controls;
    std::vector<std::string> m_onClick;  // the handler each row names, by row
    std::vector<TControl*> m_tabCycle;
    std::function<TReportPicture()> m_printSource;
};

class TApplication {
public:
    // Only the program's name reaches the toolkit. The program takes no command line, so the
    // toolkit's own options are not read from it either.
    //
    // The application's icon is the resource MAINICON, where the build gives the program one.
    // The toolkit's own texts (standard context menus) are Russian, as the program's are, where
    // the toolkit has them. Reads the locale's decimal separator (ReadLocaleDecimalSeparator),
    // and again whenever the system announces a change of its settings.
    TApplication(int argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Derived from the executable's file name (ApplicationTitle); the error box's caption.
    const std::string& Title() const noexcept { return m_title; }

    // Creates a Form into `reference`. The reference names the form's storage before its
    // constructors run, as the form's own code may expect, and is set back to null when
    // construction fails; the failure travels on. The first form created is the main form. The
    // application owns its forms until DestroyForm or its own end.
    template <std::derived_from<TForm> Form>
    void CreateForm(Form*& reference)
    {
        // Plain storage, released by the form's deleting destructor like any new Form.
        static_assert(alignof(Form) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        void* storage = ::operator new(sizeof(Form));
        reference = static_cast<Form*>(storage);
        Form* form = nullptr;
        try {
            form = ::new (storage) Form();
        } catch (...) {
            reference = nullptr;
            ::operator delete(storage);
            throw;
        }
        reference = form;
        AddForm(std::unique_ptr<TForm>(form));
    }

    // Destroys the form and sets the reference to null; without a main form, Run returns at once.
    template <std::derived_from<TForm> Form>
    void DestroyForm(Form*& reference)
    {
        RemoveForm(reference);
        reference = nullptr;
    }

    TForm* MainForm() const noexcept { return m_mainForm; }

    // Shows the main form and runs the event loop until the main form closes.
    void Run();
    // Ends the running event loop; called when the main form closes.
    void Terminate();

    // The error report: nothing for EAbort, the error box for anything else.
    void HandleException(const Exception& error);
    // Learns of every failure the report is about to show, before its box appears: for tools
    // that drive the program and must tell which failure a box stands for. The program sets none.
    std::function<void(const Exception&)> OnReport;
    // A modal box over all the application's windows: the message with its final "." as plain
    // text, the title as caption, the stop icon and one OK button.
    void ShowException(const Exception& error);

    // The toolkit's part. Only the backend knows what it holds.
    struct Native;
    Native& GetNative() const noexcept { return *m_native; }

private:
    void AddForm(std::unique_ptr<TForm> form);
    void RemoveForm(TForm* form);

    // What each backend does for the application; the rest is shared (Forms.cpp).
    //
    // The toolkit started for the program, its icon and its own texts loaded; ended, once the
    // forms are gone, by the deleter.
    struct DestroyNative {
        void operator()(Native* native) const noexcept;
    };
    using NativePointer = std::unique_ptr<Native, DestroyNative>;
    static NativePointer CreateNative(int argc, char** argv);
    // The running program's file, directories separated by "/", for the title.
    std::string ExecutablePath() const;
    // Runs the toolkit's event loop until QuitEventLoop. A page's loop is the browser's: there it
    // hands the program over and does not return.
    void RunEventLoop();
    void QuitEventLoop();
    // The error box itself, once OnReport has heard of it: the message's template and the text
    // it quotes, apart (ErrorText); a backend that cannot tell a screen reader a language shows
    // them joined.
    void ShowErrorBox(const TErrorText& text);

    NativePointer m_native;
    std::string m_title;
    std::vector<std::unique_ptr<TForm>> m_forms;  // after m_native: destroyed before it
    TForm* m_mainForm = nullptr;
    bool m_running = false;  // between Run's start of the loop and Terminate
};

// The one application object, while it exists.
extern TApplication* Application;

// Sets the conversions' decimal separator from the user's locale: its decimal symbol when that
// is one character, "." otherwise. The application does so when it starts and again whenever
// the system announces a change of its settings.
void ReadLocaleDecimalSeparator();

// Runs a handler that the toolkit calls into. An Exception it raises is reported here, since it
// must not unwind through the toolkit's frames; any other exception ends the program.
void CallHandler(const TNotifyEvent& handler) noexcept;

// Puts text on the clipboard, as the system's copy does.
void SetClipboardText(std::string_view text);
// Puts a picture on the clipboard, pixel for pixel, as the system's copy of a picture does.
void SetClipboardPicture(const TRaster& picture);

// A file the program could not write; the message names it and says why.
class EFileError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFileError"; }
    const char* Language() const noexcept override { return "ru"; }
};

// Asks the user where to save a file, in the toolkit's own dialog, offering `formats` (the first
// chosen at first) and `baseName` with the chosen format's extension («График.png», and
// «График.svg» once SVG is chosen), and writes there, whole or not at all, what `contents` gives
// for the format of the path chosen (FormatOfPath): an existing file is replaced only once the
// new one is complete. False when the user cancels; EFileError when the file cannot be written.
// A page that cannot reach the user's files offers the contents of its first format as a
// download instead (a tool's answer in the dialog's place, the format of the answer's path).
using TFileContents = std::function<std::vector<std::uint8_t>(std::size_t format)>;
bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents);
// Whether the save dialog lets the user choose among formats; where it cannot (a page's
// download), a program offers each format by a command of its own.
bool SaveDialogChoosesFormat() noexcept;

// Printing that could not be done, such as where no printer is installed; the message says why.
class EPrintError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EPrintError"; }
    const char* Language() const noexcept override { return "ru"; }
};

// Prints the picture on one page, through the system's print dialog: scaled to the page's width
// at the printer's resolution, the raster by whole device pixels, never smoothed, the bars and
// texts as the printer draws them; no control of the window. False when the user cancels;
// EPrintError (PrintUnavailableMessage) where the system has no printer and its own dialog
// says nothing of it.
bool PrintReportPicture(const TReportPicture& picture);
