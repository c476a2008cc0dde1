#pragma once

// Extended operands that find faults in rounding code: significands with long runs of ones and
// zeros, exponents at the edges of the range and close to each other, denormals, zeros,
// infinities and NaNs, from a seeded generator, so that every run tests the same cases.

#include "platform/numeric/Float80.h"

#include <cstdint>

class Operands {
public:
    explicit Operands(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        // splitmix64
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

    // A significand without its integer bit: uniform, or runs of ones and zeros, or one bit
    // from a power of two.
    std::uint64_t Fraction()
    {
        switch (Below(4)) {
        case 0:
            return Next();
        case 1: {
            // Ones from one random place to another, the rest zeros, or the other way round.
            const int from = Below(64), length = Below(64);
            std::uint64_t run = length == 0 ? 0 : (~std::uint64_t{0} >> (64 - length)) << from;
            return Below(2) == 0 ? run : ~run;
        }
        case 2:
            return std::uint64_t{1} << Below(64) | (Below(2) == 0 ? 0 : Next() & 7);
        default:
            return ~(std::uint64_t{1} << Below(64)) ^ (Below(2) == 0 ? 0 : Next() & 0xF);
        }
    }

    // Biased exponents: anywhere, near the ends of the range, or near a given one.
    int Exponent(int near)
    {
        switch (Below(5)) {
        case 0:
            return 1 + Below(Float80::MaxExponent - 1);
        case 1:
            return 1 + Below(80);                       // denormal results
        case 2:
            return Float80::MaxExponent - 1 - Below(80);  // overflowing results
        case 3:
            return Float80::Bias - 40 + Below(80);      // ordinary magnitudes
        default:
            return Clamp(near - 70 + Below(141));        // close to the other operand
        }
    }

    Float80::Bits Value(int near = Float80::Bias)
    {
        const bool negative = Below(2) == 0;
        const int kind = Below(100);
        if (kind == 0)
            return Float80::Zero(negative);
        if (kind == 1)
            return Float80::Infinity(negative);
        if (kind == 2)
            return Float80::Pack(negative, Float80::MaxExponent, Float80::IntegerBit | (Fraction() >> 1) | (Below(2) == 0 ? Float80::QuietBit : 0) | 1);
        if (kind < 8)
            return Float80::Pack(negative, 0, Fraction() >> 1 | 1);  // denormal
        return Float80::Pack(negative, Exponent(near), Float80::IntegerBit | (Fraction() >> 1));
    }

private:
    static int Clamp(int exponent) { return exponent < 1 ? 1 : exponent > Float80::MaxExponent - 1 ? Float80::MaxExponent - 1 : exponent; }
    std::uint64_t m_state;
};
