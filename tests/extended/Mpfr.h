#pragma once

// MPFR as the reference of the 80-bit format: precision 64, the x87 exponent range and
// mpfr_subnormalize for denormal results, rounding to nearest. Test-only.

#include "platform/numeric/Float80.h"

#include <cstdint>
#include <cstdio>

#include <mpfr.h>

class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t precision = 64) { mpfr_init2(m_value, precision); }
    ~Mpfr() { mpfr_clear(m_value); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_ptr get() { return m_value; }

    // The value exactly (precision 64 holds every one); NaNs as NaN.
    void Set(Float80::Bits x)
    {
        const int exponent = Float80::Exponent(x);
        if (exponent == Float80::MaxExponent) {
            if (Float80::IsNaN(x))
                mpfr_set_nan(m_value);
            else
                mpfr_set_inf(m_value, Float80::IsNegative(x) ? -1 : 1);
            return;
        }
        mpfr_set_uj_2exp(m_value, x.significand, (exponent == 0 ? 1 : exponent) - Float80::Bias - 63, MPFR_RNDN);
        if (Float80::IsNegative(x))
            mpfr_neg(m_value, m_value, MPFR_RNDN);
    }

    // Precondition: the value is one of the format (after Round below).
    Float80::Bits Get()
    {
        if (mpfr_nan_p(m_value))
            return Float80::DefaultNaN;
        const bool negative = mpfr_signbit(m_value) != 0;
        if (mpfr_inf_p(m_value))
            return Float80::Infinity(negative);
        if (mpfr_zero_p(m_value))
            return Float80::Zero(negative);
        // m_value = 0.1xxx * 2^e: the integer bit weighs 2^(e - 1).
        const mpfr_exp_t e = mpfr_get_exp(m_value);
        int biased = static_cast<int>(e - 1 + Float80::Bias);
        Mpfr scaled;
        mpfr_abs(scaled.get(), m_value, MPFR_RNDN);
        if (biased <= 0) {
            mpfr_mul_2si(scaled.get(), scaled.get(), 16382 + 63, MPFR_RNDN);
            biased = 0;
        } else {
            mpfr_mul_2si(scaled.get(), scaled.get(), 63 - (e - 1), MPFR_RNDN);
        }
        return Float80::Pack(negative, biased, mpfr_get_uj(scaled.get(), MPFR_RNDN));
    }

    // Rounds a result computed with ternary value `ternary` to the format, denormals included.
    void Round(int ternary) { mpfr_subnormalize(m_value, mpfr_check_range(m_value, ternary, MPFR_RNDN), MPFR_RNDN); }

    // The x87 exponent range, for the life of the object: the smallest denormal is 2^-16445,
    // which MPFR writes 0.1 * 2^-16444, and every finite value is below 2^16384.
    class Range {
    public:
        Range() : m_emin(mpfr_get_emin()), m_emax(mpfr_get_emax())
        {
            mpfr_set_emin(-16444);
            mpfr_set_emax(16384);
        }
        ~Range()
        {
            mpfr_set_emin(m_emin);
            mpfr_set_emax(m_emax);
        }

    private:
        mpfr_exp_t m_emin, m_emax;
    };

private:
    mpfr_t m_value;
};
