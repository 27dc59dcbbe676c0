#pragma once
// Water-vapour partial pressure from a psychrometer: dry-bulb and wet-bulb
// temperatures and the relative humidity.

#include <string>

#include "extended.h"
#include "number_format.h"

namespace calc {

struct VapourTexts {
    std::string td;  // dry bulb, degC
    std::string tw;  // wet bulb, degC
    std::string phi; // relative humidity, %
};

struct VapourPressure {
    Single es = 0;    // saturation pressure at the wet bulb, kPa
    Extended Pw = 0;  // partial pressure, kPa, never rounded to a single
    std::string text; // general text of Pw
};

// Parses td, tw, phi in that order, then
//   es = single(tw^4 * 5.773e-7 + (tw^3 * 1.492e-5 + (tw^2 * 0.001628 + (0.04312 tw + 0.6133))))
//   Pw = (es - (td - tw) * 0.0662) * phi / 100, all in extended.
VapourPressure vapourPressure(const VapourTexts& texts, const NumberFormat& format);

// What closing the helper hands to the Pw box: the two-decimal text of the
// parsed (extended) value.
std::string transferText(const std::string& pwText, const NumberFormat& format);

} // namespace calc
