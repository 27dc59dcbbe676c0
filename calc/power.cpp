#include "power.h"
#include "extended_precision.h"
#include "power_x87.h"

#include <cmath>
#include <cstdlib>

namespace calc {

namespace {

Extended checkedProduct(Extended a, Extended b) {
    const Extended p = a * b;
    if (std::isinf(p))
        throw Overflow();
    return p;
}

using x87::f2xm1;
using x87::fscale;
using x87::fyl2x;

constexpr Extended kLn2 = 0.693147180559945309417232121458176568L;
constexpr Extended kLog2E = 1.442695040888963407359924681001892137L;

// ln(x) for x > 0 as ln 2 * log2(x), one rounding.
Extended naturalLog(Extended x) {
    return fyl2x(kLn2, x);
}

// e^y: y * log2(e) split into a whole part and a fraction in [-1/2, 1/2],
// 2^fraction from f2xm1, then scaled by the whole part.
Extended exponential(Extended y) {
    const Extended z = y * kLog2E;
    if (std::isnan(z))
        throw InvalidOperation();
    if (std::isinf(z)) {
        if (z > 0)
            throw Overflow();
        return 0;
    }
    const Extended whole = std::rint(z);
    const Extended fraction = z - whole;
    const Extended mantissa = f2xm1(fraction) + 1;
    // Far outside the extended range either way, whatever the mantissa.
    if (whole > 40000)
        throw Overflow();
    if (whole < -40000)
        return 0;
    const Extended r = fscale(mantissa, whole);
    if (std::isinf(r))
        throw Overflow();
    return r;
}

} // namespace

Extended integerPower(Extended base, long exponent) {
    const ExtendedPrecision precision;
    unsigned long bits = static_cast<unsigned long>(std::labs(exponent));
    Extended result = 1;
    if (bits != 0) {
        Extended square = base;
        for (;;) {
            if (bits & 1u)
                result = checkedProduct(result, square);
            bits >>= 1;
            if (bits == 0)
                break;
            square = checkedProduct(square, square);
        }
    }
    if (exponent < 0)
        return divide(1, result);
    return result;
}

Extended power(Extended base, Extended exponent) {
    const ExtendedPrecision precision;
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    // rint(e) == e exactly when trunc(e) == e, without the two control word
    // switches (fldcw) of trunc, whose stall made the powers' speed depend on
    // where code and stack happened to lie
    if (std::rint(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L)
        return integerPower(base, static_cast<long>(wholeValue(exponent)));
    if (std::isnan(base) || std::isnan(exponent) || base < 0)
        throw InvalidOperation();
    if (base == 0)
        throw DivisionByZero(); // ln(0) with a negative exponent
    return exponential(exponent * naturalLog(base));
}

} // namespace calc
