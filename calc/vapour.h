#pragma once
// Water-vapour partial pressure from a psychrometer: dry-bulb and wet-bulb
// temperatures and the relative humidity. The window's helper multiplies the
// psychrometer's own vapour pressure by the humidity once more; the curve
// tools use the psychrometer formula below, with the helper's saturation
// polynomial.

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

// Saturation pressure over water at `t` degC, kPa, the helper's polynomial:
//   single(t^4 * 5.773e-7 + (t^3 * 1.492e-5 + (t^2 * 0.001628 + (0.04312 t + 0.6133))))
Single saturationPressure(Single t);

// The psychrometer formula, humidity counted once (aspirated psychrometer):
//   Pw = es(tw) - 6.62e-4 1/K * P * (td - tw), in extended, P the site pressure in kPa.
Extended psychrometricPressure(Single td, Single tw, Single P);

// Pw = phi / 100 * es(td): the vapour pressure of a relative humidity.
Extended humidityPressure(Single td, Single phi);

// The relative humidity, %, that the vapour pressure `Pw` is at `td`: 100 Pw / es(td).
Extended relativeHumidity(Single td, Extended Pw);

// What closing the helper hands to the Pw box: the two-decimal text of the
// parsed (extended) value.
std::string transferText(const std::string& pwText, const NumberFormat& format);

} // namespace calc
