#pragma once

// What tools and tests that drive the program need beyond what the program itself uses: the
// toolkit started without a screen or a person, the event loop's work done on request, clicks
// as a person makes them, and the error boxes recorded and closed as a person would with OK.
// Neutral like the controls; each backend defines it. The program never uses it.

#include "platform/controls/Forms.h"

#include <functional>
#include <memory>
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

} // namespace Automation
