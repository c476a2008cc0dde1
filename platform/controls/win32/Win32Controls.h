#pragma once

// The Win32 API behind the neutral controls, for the tests and tools that must reach it on
// purpose: the window that shows a control or a form (to read its class, text, rectangle and
// font, or to send it the system's messages), the control a window shows, and all that an error
// box showed. The program never includes this; nothing but the tests and tools of the Win32
// build may.

#include "platform/controls/Automation.h"
#include "platform/controls/Forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

HWND Win32Window(const TControl* control);
// The form's top-level window.
HWND Win32Window(const TForm* form);

// The control of the form that `window` shows; null for any other window.
TControl* ControlOf(const TForm& form, HWND window);

// The screen's pixels per inch that the form was laid out for.
int Win32Dpi(const TForm& form);

// The form's tooltip control, once a control of it has had a hint; null before.
HWND Win32Tooltips(const TForm& form);

// Everything an error box showed, as the system had it.
struct Win32ShownBox {
    std::string caption;
    std::string text;
    std::string windowClass;  // "#32770", the system's dialog
    bool stopIcon;            // the icon shown is the system's stop icon
    std::vector<int> buttons; // the command of each push button, IDOK for OK
    HWND owner;
    bool ownerDisabled;       // the owner took no input while the box was up
    // Where the box stood on the screen, as it was shown: its frame, its client area, the
    // message's text and each push button.
    RECT frame;
    RECT client;
    RECT textFrame;
    std::vector<RECT> buttonFrames;
};
// The boxes the catcher has closed so far, in the order they were shown.
const std::vector<Win32ShownBox>& Win32Boxes(const Automation::BoxCatcher& catcher);
