#pragma once

// Assertions the layer tests share: a failure of the right class with the right message, and
// doubles compared bit for bit or within a number of ulps.

#include "platform/numeric/Exceptions.h"
#include "platform/numeric/Float80.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

// The exception's class exactly (not a base) and its message exactly.
template <typename Expected, typename Action>
testing::AssertionResult Raises(Action&& action, const std::string& message)
{
    try {
        action();
    } catch (const Exception& error) {
        if (typeid(error) != typeid(Expected))
            return testing::AssertionFailure() << "raised " << error.ClassName() << " '"
                                               << error.Message() << "'";
        if (error.Message() != message)
            return testing::AssertionFailure() << "message '" << error.Message() << "', expected '"
                                               << message << "'";
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "raised nothing";
}

// The same bits: tells +0 from -0 and matches NaN with NaN.
inline testing::AssertionResult SameDouble(double actual, double expected)
{
    if (Float80::BitCast<std::uint64_t>(actual) == Float80::BitCast<std::uint64_t>(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hexfloat << actual << " is not " << expected;
}

// Ordered as integers, finite doubles of one sign are ordered as numbers.
inline testing::AssertionResult WithinUlps(double actual, double expected, std::int64_t ulps)
{
    const auto ordinal = [](double x) {
        const auto bits = Float80::BitCast<std::int64_t>(x);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t distance = ordinal(actual) - ordinal(expected);
    if (std::isfinite(actual) && std::isfinite(expected) && std::llabs(distance) <= ulps)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hexfloat << actual << " is " << distance
                                       << " ulps from " << expected;
}
