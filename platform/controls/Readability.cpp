#include "platform/controls/Readability.h"

#include <algorithm>
#include <cmath>

namespace {

// Each channel made linear, weighted by how bright the eye finds it.
double Luminance(TColor colour)
{
    const auto linear = [](TColor channel) {
        const double c = static_cast<double>(channel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
}

// Where black and white stand equally far from a field, at 4.58 : 1 each.
constexpr double MiddleLuminance = 0.18;

constexpr double LockedTextContrast = 7.0;

} // namespace

double ContrastRatio(TColor first, TColor second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ReadableLockedText(TColor field)
{
    const bool lightField = Luminance(field) > MiddleLuminance;
    for (TColor step = 0; step <= 255; ++step) {
        const TColor level = lightField ? 255 - step : step;
        const TColor grey = level * 0x010101u;
        if (ContrastRatio(grey, field) >= LockedTextContrast)
            return grey;
    }
    return lightField ? clBlack : clWhite;
}
