#pragma once

// The web backend's own part of each control, form and application object: the page's elements
// that show them, by the handles the page numbers them with. Internal to the backend.

#include "platform/controls/Forms.h"
#include "platform/controls/web/Page.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every control is one element in its form's client area; the control owns it.
struct TControl::Native {
    explicit Native(WebBackend::Element shown) noexcept : element(shown) {}
    ~Native() { page_destroy(element); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    WebBackend::Element element;
    std::vector<TNotifyEvent> commands;  // a picture's menu commands, by the index the page calls back with
    // A picture's: its form, whose controls the focus comes from, and the readout it shows,
    // placed again when the page lays the picture out anew.
    TForm* form = nullptr;
    TReadout readout;
    bool readoutShown = false;
};

struct TForm::Native {
    explicit Native(WebBackend::Element shown) noexcept : element(shown) {}
    ~Native() { page_destroy(element); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    WebBackend::Element element;
    std::vector<TNotifyEvent> shortCuts;  // by the index the page calls back with
};

struct TApplication::Native {
    std::string program;  // the path the page gave as the program's
    bool ended = false;    // the page has been told that the program is over
};

namespace WebBackend {

// The CSS font list of a family: the family, the stand-ins every backend asks for where it is
// missing, and last the browser's own sans font.
std::string FontStack(std::string_view family);

// Where a tool answers the save "dialogs" (downloads) in a person's place
// (Automation::SaveDialogAnswer): the path it saves at, empty to cancel; nothing while a person
// answers.
std::optional<std::string>& SaveAnswer();

} // namespace WebBackend
