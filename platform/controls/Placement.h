#pragma once

// Where a desktop window opens on its screen, and at what scale: the same rule for every desktop
// backend. Each measures in its own units (Win32 in device pixels, Qt in its logical ones), the
// screen's area and the window's position and sizes all in the same.
//
// The window is shown whole: at the screen's own scale where that fits the screen's available
// area, otherwise at the largest quarter step below it that fits (1.75, 1.5, 1.25, 1); at the
// layout's position where the window fits there, otherwise moved in the least that keeps it
// inside the area. Where it does not fit even at 1, it stands at the area's top-left corner, so
// that at least its caption and the controls nearest it can be reached.

#include "platform/controls/Controls.h"

#include <functional>
#include <vector>

struct TWindowSize {
    int width;
    int height;
    friend bool operator==(const TWindowSize&, const TWindowSize&) = default;
};

// The scales to try, largest first: the screen's own, then every quarter below it down to 1. A
// screen below 1 has only its own.
std::vector<double> CandidateScales(double screenScale);

struct TWindowPlacement {
    double scale;   // the scale the window is shown at
    TBounds frame;  // the outer window, frame included
    bool fits;      // wholly inside the area
    friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};

// `frameAt`: the outer window's size at a scale. `position`: where the layout puts the outer
// window's top-left corner on this screen at its own scale. Where the system places windows
// itself (Wayland's compositor), the backend takes the scale alone.
TWindowPlacement PlaceWindow(TBounds area, double screenScale, int left, int top,
                             const std::function<TWindowSize(double)>& frameAt);

// The same window moved the least that keeps it inside the area, its size kept; at the area's
// top-left corner where it is larger than the area.
TBounds MoveInside(TBounds frame, TBounds area);
