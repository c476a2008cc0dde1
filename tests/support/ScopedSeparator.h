#pragma once

#include "platform/numeric/Conversions.h"

// The conversions' separator for one test, put back afterwards, so that no test leaks it.
class ScopedSeparator {
public:
    explicit ScopedSeparator(char32_t separator)
        : m_saved(DecimalSeparator())
    {
        SetDecimalSeparator(separator);
    }
    ~ScopedSeparator() { SetDecimalSeparator(m_saved); }
    ScopedSeparator(const ScopedSeparator&) = delete;
    ScopedSeparator& operator=(const ScopedSeparator&) = delete;

private:
    char32_t m_saved;
};
