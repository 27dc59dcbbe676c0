/*
 * Water-vapour pressures for the psychrometer helper and the curve tools, in extended arithmetic
 * on single inputs. saturationPressure rounds its polynomial to a single, and the other functions
 * widen that single back to extended before using it. vapourPressure parses three texts and keeps
 * Pw unrounded, and transferText turns the helper's text into the two-decimal text that is handed
 * on.
 */
#include "vapour.h"

#include "extended_precision.h"
#include "number_parse.h"
#include "number_text.h"
#include "power.h"

namespace calc {

namespace {

constexpr Extended kC0 = 0.6133L;
constexpr Extended kC1 = 0.04312L;
constexpr Extended kC2 = 0.001628L;
constexpr Extended kC3 = 0.00001492L;
constexpr Extended kC4 = 5.773e-7L;
constexpr Extended kPsychrometer = 0.0662L;
constexpr Single kPercent = 100;
// the psychrometer coefficient of an aspirated psychrometer, 1/K
constexpr Extended kPsychrometerCoefficient = 6.62e-4L;
constexpr int kTransferDecimals = 2;

} // namespace

Single saturationPressure(Single t) {
    const ExtendedPrecision precision;
    // The nesting is evaluated from the innermost term outward; at t = 0 every power term vanishes
    // and the result is storeSingle(0.6133).
    const Extended s1 = power(ext(t), 2) * kC2 + (kC1 * ext(t) + kC0);
    const Extended s2 = power(ext(t), 3) * kC3 + s1;
    return storeSingle(power(ext(t), 4) * kC4 + s2);
}

Extended psychrometricPressure(Single td, Single tw, Single P) {
    const ExtendedPrecision precision;
    // Example: td 20, tw 15 and P 100 give 6.62e-4 * 100 * 5 = 0.331 kPa, taken from es(15).
    return ext(saturationPressure(tw)) - kPsychrometerCoefficient * ext(P) * (ext(td) - ext(tw));
}

Extended humidityPressure(Single td, Single phi) {
    const ExtendedPrecision precision;
    return ext(phi) / ext(kPercent) * ext(saturationPressure(td));
}

Extended relativeHumidity(Single td, Extended Pw) {
    const ExtendedPrecision precision;
    return divide(ext(kPercent) * Pw, ext(saturationPressure(td)));
}

VapourPressure vapourPressure(const VapourTexts& texts, const NumberFormat& format) {
    const ExtendedPrecision precision;
    const Single td = parseSingle(texts.td, format);
    const Single tw = parseSingle(texts.tw, format);
    const Single phi = parseSingle(texts.phi, format);

    VapourPressure v;
    v.es = saturationPressure(tw);
    v.Pw = (ext(v.es) - (ext(td) - ext(tw)) * kPsychrometer) * ext(phi) / ext(kPercent);
    v.text = generalText(v.Pw, format);
    return v;
}

std::string transferText(const std::string& pwText, const NumberFormat& format) {
    const ExtendedPrecision precision;
    return fixedText(parseNumber(pwText, format), kTransferDecimals, format);
}

} // namespace calc
