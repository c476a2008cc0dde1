#include "platform/controls/Readability.h"

#include <gtest/gtest.h>

namespace {

// The locked text's grey is the lightest that reads at 7 : 1 (the darkest on a dark field): it
// reaches it, and the next grey towards the field does not. The guidelines' own end points
// bound the ratio: black on white is 21 : 1, a colour on itself 1 : 1.
TEST(ReadableLockedText, IsTheGreyNearestTheFieldThatReadsAtSevenToOne)
{
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
    for (const TColor field : {TColor{0xEFEFEF}, TColor{0xF5F5F5}, TColor{0xFFFFFF}, TColor{0x202020}, TColor{0x000000}}) {
        SCOPED_TRACE(testing::Message() << std::hex << field);
        const TColor grey = ReadableLockedText(field);
        EXPECT_EQ(grey, (grey & 0xFF) * 0x010101u) << "a grey";
        EXPECT_GE(ContrastRatio(grey, field), 7.0);
        const bool lightField = field > 0x808080;
        const TColor level = grey & 0xFF;
        if ((lightField && level < 0xFF) || (!lightField && level > 0)) {
            const TColor nearer = (lightField ? level + 1 : level - 1) * 0x010101u;
            EXPECT_LT(ContrastRatio(nearer, field), 7.0);
        }
    }
}

} // namespace
