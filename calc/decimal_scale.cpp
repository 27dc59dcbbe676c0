#include "decimal_scale.h"

#include <array>
#include <cstdlib>

namespace calc {

using decimal_scale::kUnits;

namespace {
// 10^32, 10^64, ... 10^480
constexpr std::array<Extended, 15> kTens = {
    1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L, 1e256L,
    1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

// 10^512, 10^1024, ... 10^4608
constexpr std::array<Extended, 9> kHundreds = {
    1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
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

Extended decimal_scale::scaleByManyPowersOfTen(Extended x, int k) {
    const int n = std::abs(k);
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
