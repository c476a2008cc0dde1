#include "model/Curve.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Inputs {
    const char* name;
    double k, t1, t2;
};

// Each path through the loop: flat only, formula only, both, exponentials that underflow, and
// a negative k whose U grows without bound.
const Inputs inputs[] = {
    {"flat stretch and formula", 1, 1, 2},
    {"formula from t = 1", 1, 0.5, 0.5},
    {"flat throughout", 1, 60, 60},
    {"exponential underflows", 1000, 0.5, 0.5},
    {"negative k", -1, 1, 2},
};

TEST(CurveAllocation, TheCalculationAllocatesNothing)
{
    for (const Inputs& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(HeapAllocationsDuring([&] { CalculateCurve(input.k, input.t1, input.t2); }), 0u);
    }
}

TEST(CurveAllocation, TheCounterSeesAnAllocation)
{
    // Without this, a counter that was never linked in would pass the test above.
    static std::string kept;
    EXPECT_EQ(HeapAllocationsDuring([] { kept = std::string(100, 'x'); }), 1u);
}

} // namespace
