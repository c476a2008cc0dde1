/*
 * Holds a whole number as a vector of 32-bit words and does schoolbook arithmetic on it.
 * ScaleByPowerOfTen drives the class: it builds a power of five, multiplies or divides the digits
 * by it, and hands back at most 128 leading bits with a flag for what was cut off. The factor of
 * two in each ten goes straight into the returned binary scale. The operations that can leave zero
 * words on top end by trimming them, because lengths and comparisons are read from the word count.
 */
#pragma once

// Non-negative whole numbers of any size, for the exact decimal <-> binary scaling of the text
// conversions: powers of five, shifts, comparisons and a division whose quotient is short.
// Slow and simple on purpose; the conversions use it only where no 128-bit product will do.

#include "platform/numeric/Float80.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

// Zero is the empty vector, so a non-zero number has a non-zero top word. Bit indexes and shift
// counts are signed but must not be negative.
class BigUnsigned {
public:
    BigUnsigned() = default;
    // Stops once nothing is left, so zero stores no word and 2^32 stores {0, 1}.
    explicit BigUnsigned(Float80::UInt128 value)
    {
        while (value != 0) {
            m_words.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    // Exponent 30 multiplies twice by 5^13 and once by 5^4 = 625; zero gives 1.
    static BigUnsigned PowerOfFive(std::int64_t exponent)
    {
        BigUnsigned power(1);
        constexpr std::uint32_t FivePower13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; exponent >= 13; exponent -= 13)
            power.MultiplyBy(FivePower13);
        // At most 5^12 = 244140625 here, so it cannot overflow.
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent)
            rest *= 5;
        power.MultiplyBy(rest);
        return power;
    }

    bool IsZero() const { return m_words.empty(); }

    std::int64_t BitLength() const
    {
        if (m_words.empty())
            return 0;
        // For 2^32, stored as {0, 1}: 64 - 31 leading zeros = 33 bits.
        return static_cast<std::int64_t>(32 * m_words.size()) - std::countl_zero(m_words.back());
    }

    // Positions above the top word read as zero, which lets BitsFrom run past the end of a short
    // number.
    bool Bit(std::int64_t index) const
    {
        const auto word = static_cast<std::size_t>(index / 32);
        return word < m_words.size() && ((m_words[word] >> (index % 32)) & 1) != 0;
    }

    // Any bit set below `index`.
    bool AnyBelow(std::int64_t index) const
    {
        // Clamped to the words there are; an index past the end then checks them all and skips the
        // partial word below.
        const auto whole = static_cast<std::size_t>(std::min<std::int64_t>(index / 32, static_cast<std::int64_t>(m_words.size())));
        for (std::size_t i = 0; i < whole; ++i) {
            if (m_words[i] != 0)
                return true;
        }
        // Index 40 checks all of word 0, then the low 8 bits of word 1.
        const int part = static_cast<int>(index % 32);
        return whole < m_words.size() && part != 0 && (m_words[whole] & ((std::uint32_t{1} << part) - 1)) != 0;
    }

    // The 128 bits from `index` up.
    Float80::UInt128 BitsFrom(std::int64_t index) const
    {
        Float80::UInt128 bits = 0;
        for (int i = 127; i >= 0; --i)
            bits = (bits << 1) | (Bit(index + i) ? 1 : 0);
        return bits;
    }

    void MultiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (auto& word : m_words) {
            // At most (2^32 - 1)^2 + 2^32 - 1, which is below 2^64, so the carry fits one word.
            const std::uint64_t product = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
        // A factor of zero leaves only zero words.
        Trim();
    }

    void Add(std::uint32_t addend)
    {
        // The addend is the first carry; added to zero, it becomes the only word.
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < m_words.size() && carry != 0; ++i) {
            const std::uint64_t sum = std::uint64_t{m_words[i]} + carry;
            m_words[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyBy(const BigUnsigned& other)
    {
        std::vector<std::uint32_t> product(m_words.size() + other.m_words.size(), 0);
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t k = 0; k < other.m_words.size(); ++k) {
                // The largest possible sum is exactly 2^64 - 1, so both additions fit.
                const std::uint64_t term = std::uint64_t{m_words[i]} * other.m_words[k] + product[i + k] + carry;
                product[i + k] = static_cast<std::uint32_t>(term);
                carry = term >> 32;
            }
            // No earlier row has reached this word, so the carry is assigned, not added.
            product[i + other.m_words.size()] = static_cast<std::uint32_t>(carry);
        }
        m_words = std::move(product);
        Trim();
    }

    void ShiftLeft(std::int64_t count)
    {
        // Zero must stay empty: the words inserted below would otherwise become leading zeros.
        if (m_words.empty() || count == 0)
            return;
        const auto words = static_cast<std::size_t>(count / 32);
        const int bits = static_cast<int>(count % 32);
        m_words.insert(m_words.begin(), words, 0);
        // With no odd bits, the carry would need a shift by 32, which is undefined for a 32-bit
        // word.
        if (bits != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = words; i < m_words.size(); ++i) {
                const std::uint32_t word = m_words[i];
                m_words[i] = (word << bits) | carry;
                carry = word >> (32 - bits);
            }
            if (carry != 0)
                m_words.push_back(carry);
        }
    }

    // Rounds down; a caller that needs to know about the lost bits must ask AnyBelow first.
    void ShiftRight(std::int64_t count)
    {
        const auto words = static_cast<std::size_t>(count / 32);
        if (words >= m_words.size()) {
            m_words.clear();
            return;
        }
        m_words.erase(m_words.begin(), m_words.begin() + static_cast<std::ptrdiff_t>(words));
        const int bits = static_cast<int>(count % 32);
        if (bits != 0) {
            for (std::size_t i = 0; i < m_words.size(); ++i) {
                m_words[i] >>= bits;
                // Going upwards, the next word is still unshifted when its low bits are taken.
                if (i + 1 < m_words.size())
                    m_words[i] |= m_words[i + 1] << (32 - bits);
            }
        }
        Trim();
    }

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b)
    {
        // More words means a larger number only because there are no leading zero words.
        if (a.m_words.size() != b.m_words.size())
            return a.m_words.size() < b.m_words.size() ? -1 : 1;
        for (std::size_t i = a.m_words.size(); i-- > 0;) {
            if (a.m_words[i] != b.m_words[i])
                return a.m_words[i] < b.m_words[i] ? -1 : 1;
        }
        return 0;
    }

    // Precondition: *this >= other.
    void Subtract(const BigUnsigned& other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            std::int64_t difference = std::int64_t{m_words[i]} - borrow - (i < other.m_words.size() ? std::int64_t{other.m_words[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            // A negative difference gets 2^32 back: 0 - 1 stores 2^32 - 1 and borrows 1 from the
            // next word.
            m_words[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    // floor(numerator / divisor), the remainder's place against half the divisor (-1 below,
    // 0 exactly half, 1 above) and whether it is zero. Precondition: the quotient is below 2^128,
    // the divisor not zero.
    struct Quotient {
        Float80::UInt128 value;
        int remainderAgainstHalf;
        // Needed besides the comparison, which gives -1 for a zero remainder too.
        bool remainderIsZero;
    };
    // Binary long division. For 13 / 3, bits is 3 and the remainder starts as 13 >> 3 = 1;
    // bringing down 1, 0, 1 gives quotient bits 1, 0, 0, so 4 with remainder 1. Twice 1 is below
    // 3, hence -1.
    static Quotient Divide(const BigUnsigned& numerator, const BigUnsigned& divisor)
    {
        const std::int64_t bits = std::max<std::int64_t>(numerator.BitLength() - divisor.BitLength() + 1, 0);
        BigUnsigned remainder = numerator;
        // What stays is shorter than the divisor, so the remainder starts below it. Each step
        // keeps it there, and one subtraction per bit is enough.
        remainder.ShiftRight(bits);
        Float80::UInt128 quotient = 0;
        for (std::int64_t i = bits - 1; i >= 0; --i) {
            remainder.ShiftLeft(1);
            if (numerator.Bit(i))
                remainder.SetBit0();
            quotient <<= 1;
            if (Compare(remainder, divisor) >= 0) {
                remainder.Subtract(divisor);
                quotient |= 1;
            }
        }
        // Doubling the remainder compares it with half the divisor without halving an odd number.
        BigUnsigned twice = remainder;
        twice.ShiftLeft(1);
        return {quotient, Compare(twice, divisor), remainder.IsZero()};
    }

private:
    void Trim()
    {
        while (!m_words.empty() && m_words.back() == 0)
            m_words.pop_back();
    }
    void SetBit0()
    {
        // A zero remainder has no word to set the bit in.
        if (m_words.empty())
            m_words.push_back(0);
        m_words[0] |= 1;
    }

    std::vector<std::uint32_t> m_words;  // least significant first, no leading zero words
};

// digits * 10^power as a whole number of up to 128 bits times a power of two, and whether
// anything non-zero was left below it: enough to round to any format of up to 126 bits.
// Precondition: digits is not zero.
struct ScaledBinary {
    // The exact value is significand * 2^scale, or, when sticky is set, lies strictly between that
    // and (significand + 1) * 2^scale.
    Float80::UInt128 significand;
    bool sticky;
    std::int64_t scale;
};
inline ScaledBinary ScaleByPowerOfTen(BigUnsigned digits, std::int64_t power)
{
    // 10^power = 5^power * 2^power.
    if (power >= 0) {
        digits.MultiplyBy(BigUnsigned::PowerOfFive(power));
        // Up to 128 bits nothing is cut: digits 3 and power 2 give 75 with scale 2, which is 300.
        const std::int64_t low = std::max<std::int64_t>(digits.BitLength() - 128, 0);
        return {digits.BitsFrom(low), digits.AnyBelow(low), power + low};
    }
    // A quotient by 5^-power of 126 or 127 bits, the numerator shifted to give it that many.
    const BigUnsigned divisor = BigUnsigned::PowerOfFive(-power);
    // For digits 1 and power -1, the divisor 5 has 3 bits, so the shift is 3 + 126 - 1 = 128 and
    // the scale -129.
    const std::int64_t shift = divisor.BitLength() + 126 - digits.BitLength();
    bool sticky = false;
    if (shift >= 0) {
        digits.ShiftLeft(shift);
    } else {
        // Must be read before the shift discards these bits.
        sticky = digits.AnyBelow(-shift);
        digits.ShiftRight(-shift);
    }
    const BigUnsigned::Quotient quotient = BigUnsigned::Divide(digits, divisor);
    // Either loss makes the result inexact: bits dropped from the numerator, or a remainder of the
    // division.
    return {quotient.value, sticky || !quotient.remainderIsZero, power - shift};
}

