/*
 * Tries scales from largest to smallest until the window's size fits the area, then shifts the
 * window inside it. The caller's frameAt gives the size afresh for each scale tried.
 */
#include "platform/controls/Placement.h"

#include <algorithm>
#include <cmath>

std::vector<double> CandidateScales(double screenScale)
{
    std::vector<double> scales{screenScale};
    // Quarters strictly below the screen's own: a screen at 1.75 tries 1.5 next, not 1.75 again.
    for (int quarters = static_cast<int>(std::ceil(screenScale * 4)) - 1; quarters >= 4; --quarters)
        if (quarters / 4.0 < screenScale)
            scales.push_back(quarters / 4.0);
    return scales;
}

TBounds MoveInside(TBounds frame, TBounds area)
{
    // Tested before clamping, since std::clamp needs a lower bound no greater than its upper one.
    // A frame 300 wide at 700, in an area from 0 to 800, moves to 500.
    if (frame.width > area.width || frame.height > area.height)
        return {area.left, area.top, frame.width, frame.height};
    frame.left = std::clamp(frame.left, area.left, area.left + area.width - frame.width);
    frame.top = std::clamp(frame.top, area.top, area.top + area.height - frame.height);
    return frame;
}

TWindowPlacement PlaceWindow(TBounds area, double screenScale, int left, int top,
                             const std::function<TWindowSize(double)>& frameAt)
{
    const std::vector<double> scales = CandidateScales(screenScale);
    for (const double scale : scales) {
        const TWindowSize size = frameAt(scale);
        if (size.width <= area.width && size.height <= area.height)
            return {scale, MoveInside({left, top, size.width, size.height}, area), true};
    }
    // No candidate fitted; back() is valid because the list always holds the screen's own scale.
    const TWindowSize size = frameAt(scales.back());
    return {scales.back(), {area.left, area.top, size.width, size.height}, false};
}
