#include "decimal_scale.h"

#include <array>
#include <cstdlib>

namespace calc {

namespace {
// 10^0 .. 10^31
constexpr std::array<Extended, 32> kUnits = {
    1e0L,
    1e1L,
    1e2L,
    1e3L,
    1e4L,
    1e5L,
    1e6L,
    1e7L,
    1e8L,
    1e9L,
    1e10L,
    1e11L,
    1e12L,
    1e13L,
    1e14L,
    1e15L,
    1e16L,
    1e17L,
    1e18L,
    1e19L,
    1e20L,
    1e21L,
    1e22L,
    1e23L,
    1e24L,
    1e25L,
    1e26L,
    1e27L,
    1e28L,
    1e29L,
    1e30L,
    1e31L,
};

// 10^32, 10^64, ... 10^480
constexpr std::array<Extended, 15> kTens = {
    1e32L,
    1e64L,
    1e96L,
    1e128L,
    1e160L,
    1e192L,
    1e224L,
    1e256L,
    1e288L,
    1e320L,
    1e352L,
    1e384L,
    1e416L,
    1e448L,
    1e480L,
};

// 10^512, 10^1024, ... 10^4608
constexpr std::array<Extended, 9> kHundreds = {
    1e512L,
    1e1024L,
    1e1536L,
    1e2048L,
    1e2560L,
    1e3072L,
    1e3584L,
    1e4096L,
    1e4608L,
};

// Past this no factor is finite or non-zero in extended.
constexpr int kLimit = 5120;

// Multiplies value by the table factors of 10^n, n in [0, kLimit).
Extended multiplyByFactors(Extended value, int n) {
    value *= kUnits[static_cast<std::size_t>(n & 31)];
    n >>= 5;
    if (n & 15)
        value *= kTens[static_cast<std::size_t>((n & 15) - 1)];
    n >>= 4;
    if (n != 0)
        value *= kHundreds[static_cast<std::size_t>(n - 1)];
    return value;
}

} // namespace

Extended scaleByPowerOfTen(Extended x, int k) {
    if (k == 0)
        return x;
    const int n = std::abs(k);
    // the usual case, a single table factor: the same product or quotient as
    // below (1 * 10^n is exact) without the steps for the larger factors
    if (n < 32)
        return k > 0 ? x * kUnits[static_cast<std::size_t>(n)]
                     : x / kUnits[static_cast<std::size_t>(n)];
    if (k > 0) {
        if (n >= kLimit)
            return x == 0 ? x : x * HUGE_VALL;
        return multiplyByFactors(x, n);
    }
    if (n >= kLimit)
        return x / HUGE_VALL;
    return x / multiplyByFactors(1, n);
}

} // namespace calc
