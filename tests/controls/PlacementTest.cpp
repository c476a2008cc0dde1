/*
 * Checks how a window is fitted to a screen's usable area: which scales may be tried, which one is
 * chosen, and how far the frame then moves. A frame keeps its wanted corner where it can and
 * otherwise moves just far enough to lie inside. A smaller scale is expected only where the frame
 * is too large for the area, and at 1 it may still not fit.
 */
#include "platform/controls/Placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// googletest finds this by argument-dependent lookup, so it stands beside TBounds in the global
// namespace; in the unnamed one below it would not be found.
void PrintTo(const TBounds& b, std::ostream* out) { *out << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height; }

namespace {

TEST(CandidateScales, AreTheScreensOwnThenEachQuarterBelowItDownToOne)
{
    struct Row {
        double screen;
        std::vector<double> scales;
    };
    const Row rows[] = {
        {2, {2, 1.75, 1.5, 1.25, 1}},
        {1.75, {1.75, 1.5, 1.25, 1}},
        {1.5, {1.5, 1.25, 1}},
        {1.25, {1.25, 1}},
        {1, {1}},
        {1.1, {1.1, 1}},
        {2.6, {2.6, 2.5, 2.25, 2, 1.75, 1.5, 1.25, 1}},
        {0.75, {0.75}},
    };
    // Exact equality is fair here: quarters have exact binary values, and the screen's own scale
    // must come back unchanged.
    for (const Row& row : rows)
        EXPECT_EQ(CandidateScales(row.screen), row.scales) << row.screen;
}

// A window of 715 x 450 at 1, frame included, growing with the scale as a window of the layout's
// does; the area and positions in device pixels, as Win32 measures them, the layout's corner
// (181, 108) at each screen's scale. The cases are the screens and scales the windows left.
TEST(PlaceWindow, KeepsTheWindowWhollyOnItsScreen)
{
    // Halves round away from zero: at 1.25 the height 562.5 becomes 563.
    const auto frameAt = [](double scale) {
        return TWindowSize{static_cast<int>(std::lround(715 * scale)), static_cast<int>(std::lround(450 * scale))};
    };
    struct Row {
        const char* what;
        TBounds area;
        double screen;
        int left, top;
        TWindowPlacement expected;
    };
    // At 2 on 1280 x 1024 the frame would be 1430 wide; at 1.75 it is 1251, so left = 1280 - 1251
    // = 29. The wanted top, 216, is not rescaled with it.
    const Row rows[] = {
        {"at its place where it fits", {0, 0, 1280, 1024}, 1, 181, 108, {1, {181, 108, 715, 450}, true}},
        {"1024 x 768 at 1.25: in from the right", {0, 0, 1024, 768}, 1.25, 226, 135, {1.25, {130, 135, 894, 563}, true}},
        {"1280 x 1024 at 1.5: in from the right", {0, 0, 1280, 1024}, 1.5, 272, 162, {1.5, {207, 162, 1073, 675}, true}},
        {"1366 x 768 at 1.5: up from the bottom", {0, 0, 1366, 768}, 1.5, 272, 162, {1.5, {272, 93, 1073, 675}, true}},
        {"1280 x 1024 at 2: at 1.75, in from the right", {0, 0, 1280, 1024}, 2, 362, 216, {1.75, {29, 216, 1251, 788}, true}},
        {"1920 x 1080 at 2: up from the bottom", {0, 0, 1920, 1080}, 2, 362, 216, {2, {362, 180, 1430, 900}, true}},
        {"a panel above: below it", {0, 28, 1280, 996}, 1, 181, 10, {1, {181, 28, 715, 450}, true}},
        {"a screen to the right: in from its left", {1280, 0, 1920, 1080}, 1, 181, 108, {1, {1280, 108, 715, 450}, true}},
        {"a scale of no quarter: its own where it fits", {0, 0, 800, 600}, 1.1, 199, 119, {1.1, {13, 105, 787, 495}, true}},
        {"at 3 on 1920 x 1080: the largest quarter that fits", {0, 0, 1920, 1080}, 3, 543, 324, {2.25, {311, 67, 1609, 1013}, true}},
        {"too large even at 1: the area's top-left corner", {0, 24, 640, 456}, 1.5, 272, 162, {1, {0, 24, 715, 450}, false}},
        {"too high even at 1", {100, 0, 1024, 400}, 1, 181, 108, {1, {100, 0, 715, 450}, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TWindowPlacement placed = PlaceWindow(row.area, row.screen, row.left, row.top, frameAt);
        EXPECT_EQ(placed.scale, row.expected.scale);
        EXPECT_EQ(placed.frame, row.expected.frame);
        EXPECT_EQ(placed.fits, row.expected.fits);
    }
}

// An edge that overshoots sets the move: 700 + 500 is 200 past 1000, so left becomes 500. A frame
// too large in one direction goes to the corner in both.
TEST(MoveInside, MovesTheLeastOrToTheTopLeftCorner)
{
    const TBounds area{0, 0, 1000, 800};
    struct Row {
        TBounds frame;
        TBounds expected;
    };
    const Row rows[] = {
        {{100, 100, 500, 400}, {100, 100, 500, 400}},
        {{700, 500, 500, 400}, {500, 400, 500, 400}},
        {{-50, -20, 500, 400}, {0, 0, 500, 400}},
        {{0, 0, 1000, 800}, {0, 0, 1000, 800}},
        {{300, 300, 1001, 400}, {0, 0, 1001, 400}},
        {{300, 300, 500, 801}, {0, 0, 500, 801}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoveInside(row.frame, area), row.expected);
}

} // namespace
