#pragma once

#include <array>
#include <cstddef>

#include "extended.h"

namespace calc {

namespace decimal_scale {
// 10^0 .. 10^31, each exact or rounded once
inline constexpr std::array<Extended, 32> kUnits = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

// The general case, |k| >= 32.
Extended scaleByManyPowersOfTen(Extended x, int k);
} // namespace decimal_scale

// x * 10^k in extended, the way both number conversions scale: 10^|k| is
// built from three tables (10^0..10^31, steps of 10^32, steps of 10^512) with
// one rounding per factor; a positive k multiplies x by the factors one after
// another, a negative k divides x by their product. Out-of-range results come
// back as infinity or zero; the callers decide whether that is a failure.
// Inline, so that x stays on the x87 stack: a call passes it through memory,
// where the 80-bit store and load stall longer than the product takes. A
// single table factor gives what the general case gives (1 * 10^n is exact).
inline Extended scaleByPowerOfTen(Extended x, int k) {
    if (k == 0)
        return x;
    if (k > -32 && k < 32)
        return k > 0 ? x * decimal_scale::kUnits[static_cast<std::size_t>(k)]
                     : x / decimal_scale::kUnits[static_cast<std::size_t>(-k)];
    return decimal_scale::scaleByManyPowersOfTen(x, k);
}

} // namespace calc
