#pragma once

// The layout of the main window as data: the window's properties and its 40 controls in the
// order they are created, from which TForm builds the window.

#include "platform/controls/Forms.h"

inline constexpr int MainWindowControlCount = 40;

extern const TFormDescription MainWindowLayout;

// The chart with its texts around it, as a picture for a report: the U axis's ticks and title
// from x = 224 and y = 14, the four axis values under it down to y = 253, and the t axis's
// title, to the window's right edge.
inline constexpr TBounds ChartWithAxisTexts{224, 14, 707 - 224, 256 - 14};
