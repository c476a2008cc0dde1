#pragma once

// The layout of the main window as data: the window's properties and its 40 controls in the
// order they are created, from which TForm builds the window.

#include "platform/controls/Forms.h"

inline constexpr int MainWindowControlCount = 40;

extern const TFormDescription MainWindowLayout;

