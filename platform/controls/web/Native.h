#pragma once

// The web backend: the page's own elements, from the program built to WebAssembly with
// Emscripten; the page around it is web/. This header holds its own part of each control, form
// and application object, the page's elements that show them by the handles the page numbers
// them with; internal to the backend. Each C++ file has its page's side in Page*.js (Page.h
// lists the crossing; PageElements.js, what each of those files does).
//
// What it does of the contract (Backend.md), by file:
//   [x] Application.cpp  the program handed to the browser's event loop, and told to the page
//                        when it ends; the separator of the browser's languages, read again
//                        when they change
//   [x] Forms.cpp        the window as a box on the page, laid out anew where the screen cannot
//                        hold it (PageLayout.js); the Tab cycle, short cuts, the picture of what
//                        it shows, drawn again from the page's layout (PageSnapshot.js)
//   [x] Controls.cpp     labels, boxes (the keypad's separator, locked text readable), buttons,
//                        bevels
//   [x] Picture.cpp      the raster one to one on a canvas, its menu, the readout over it, the
//                        pointer, a finger, the focus and the keys
//   [x] ErrorBox.cpp     a modal dialog, its words marked with their language
//   [x] Clipboard.cpp    text and picture, through the browser's clipboard
//   [x] FileDialog.cpp   a download
//   [x] Report.cpp       the report's texts in the browser's text engine, and printing through
//                        the browser's print dialog
//   [x] Automation.cpp   the program driven without a person, by a test page's host
//                        (PageAutomation.js)
//   Accessibility and text measuring are the page's own: its accessibility tree, and the
//   browser's text layout (measured in PageAutomation.js).
// What it cannot:
//   [ ] hold the keyboard in its window: Tab leaves the page's last control for the browser's
//   [ ] let the user choose a format or a folder when saving, nor learn of a cancel: a download
//       of the first format
//   [ ] read its pixels off the screen: a picture of the window is drawn again from the layout
//   [ ] say where there is no printer: the browser's print dialog does
//   [ ] run a loop of its own: the browser's is the loop, and the program never returns from it
// What it declares it can do for the behaviour suite: capabilities.txt.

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
    bool decorative = false;  // a label that a screen reader never reads out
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

inline Element ElementOf(const TControl& control) { return control.GetNative().element; }
inline Element FormElement(const TForm& form) { return form.GetNative().element; }

// The kind's element at the row's place: page_label_create, page_edit_create and the others.
template <typename... Context>
Element NewElement(int (*create)(int, int, int, int, int, Context...), const TForm& owner, const TControlDescription& row,
                   Context... context)
{
    const TBounds& bounds = row.bounds;
    return create(FormElement(owner), bounds.left, bounds.top, bounds.width, bounds.height, context...);
}

// The control's part: its element.
inline TControl::NativePointer NewPart(Element element) { return TControl::NativePointer(new TControl::Native(element)); }

// The CSS font list of a family: the family, the stand-ins every backend asks for where it is
// missing, and last the browser's own sans font.
std::string FontStack(std::string_view family);

// Where a tool answers the save "dialogs" (downloads) in a person's place
// (Automation::SaveDialogAnswer): the path it saves at, empty to cancel; nothing while a person
// answers.
std::optional<std::string>& SaveAnswer();

} // namespace WebBackend
