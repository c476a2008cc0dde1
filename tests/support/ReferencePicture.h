#pragma once

// The whole window against a picture of it committed beside the backend's tests: every pixel the
// same, so that a control one pixel off its place in the layout fails, where comparing the layout
// table with what it built cannot. The inside of each edit box is left out, since the caret
// blinks there; it shows in the pictures as a magenta block.
//
// With OPERATOR_RELIABILITY_UPDATE_PICTURES=1 in the environment the picture shown replaces the
// reference instead (scripts/reference-pictures.sh); the test then skips and says so.

#include "platform/canvas/Canvas.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

class ReferencePicture {
public:
    // `reference`: the committed PNG; `shown`: where a picture that differs is written, with a
    // second one beside it that marks the differing pixels.
    ReferencePicture(std::string reference, std::string shown);

    // True when the environment asks for the references to be written, and this one was.
    bool Update(const TRaster& picture, std::span<const TControlDescription> rows) const;

    // The picture, its edit boxes' insides left out, pixel for pixel as the reference; else
    // how many pixels differ, where, and in which rows' bounds.
    testing::AssertionResult Matches(const TRaster& picture, std::span<const TControlDescription> rows) const;

    // The picture with the inside of each edit box painted over, as it is compared and written.
    static TRaster WithoutCarets(const TRaster& picture, std::span<const TControlDescription> rows);

private:
    std::string m_reference;
    std::string m_shown;
};
