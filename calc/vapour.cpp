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
constexpr int kTransferDecimals = 2;

} // namespace

VapourPressure vapourPressure(const VapourTexts& texts, const NumberFormat& format) {
    const ExtendedPrecision precision;
    const Single td = parseSingle(texts.td, format);
    const Single tw = parseSingle(texts.tw, format);
    const Single phi = parseSingle(texts.phi, format);

    const Extended s1 = power(ext(tw), 2) * kC2 + (kC1 * ext(tw) + kC0);
    const Extended s2 = power(ext(tw), 3) * kC3 + s1;
    VapourPressure v;
    v.es = storeSingle(power(ext(tw), 4) * kC4 + s2);
    v.Pw = (ext(v.es) - (ext(td) - ext(tw)) * kPsychrometer) * ext(phi) / ext(kPercent);
    v.text = generalText(v.Pw, format);
    return v;
}

std::string transferText(const std::string& pwText, const NumberFormat& format) {
    const ExtendedPrecision precision;
    return fixedText(parseNumber(pwText, format), kTransferDecimals, format);
}

} // namespace calc
