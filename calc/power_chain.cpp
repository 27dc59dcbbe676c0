#include "power_chain.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "extended_precision.h"
#include "power.h"
#include "power_x87.h"

// Why the quick single is the x87 chain's single.
//
// Let V be the exact value of the chain for the extended inputs, V87 what the
// x87 chain holds before its store, and f the double approximation. If
// |V87 - f| is smaller than f's distance to the nearest midpoint between two
// adjacent singles, V87 and f lie strictly inside one rounding interval, so
// storeSingle(V87) is the single nearest to f.
//
// The x87 chain (power.cpp): ln b from fyl2x and ln 2, times e, times log2 e,
// each rounded to 64 bits, puts z = e * log2 b off by at most |z| * 2^-60;
// f2xm1 and the +1 add 2^-62 relatively; so one power is within
// (2^-62 + 2^-60.5 |z|) of itself relatively, under 2^-54.9 for |z| <= 32.
// Two powers, their product and a factor: under 2^-53 all told. fyl2x and
// f2xm1 are documented within one unit in the last place; the band below
// allows for them to be 2^9 times worse.
//
// The double chain, for terms with b in [2^-8, 2^8] and |e| <= 4:
//   - b and e rounded to double: 2^-53 relatively each;
//   - log2Approximation: absolute error below 2^-48 (see there);
//   - so each e * log2 b, with the product's rounding, is off by at most
//     4 * 1.05 * 2^-48 + 32 * 2^-52 < 2^-45.3, and the sum of two (|z| <= 64,
//     rounded to 2^-47) by less than 2^-44.1;
//   - 2^z then has a relative error below ln 2 * 2^-44.1 < 2^-44.6;
//   - exp2Approximation adds 2^-50, the factor's rounding to double and the
//     last product 2^-52.
// So |f - V| < 2^-44.4 V, and |V87 - f| < (2^-44.4 + 2^-53)(1 + 2^-43) f
// < 2^-44 f. certainSingle asks for a distance of 2^-40 f at least: sixteen
// times what is needed.

namespace calc {

namespace power_chain {

namespace {

constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kExponentOfOne = std::uint64_t{1023} << 52;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLog2E = 0x1.71547652b82fep0;
constexpr int kLogSteps = 128; // of m in [1, 2), so that |m * c - 1| <= 2^-8
constexpr int kExpSteps = 64;  // of z, so that |g| <= 2^-7

struct LogStep {
    double reciprocal;  // c, near 1 / (the middle of the step)
    double log2Inverse; // log2(1 / c)
};
struct Tables {
    LogStep log[kLogSteps];
    double exp2[kExpSteps]; // 2^(j / 64)
};

// Made once, by the x87 instructions themselves: each entry within 2^-53 of
// its value relatively, and 2^-54 absolutely for the logarithms (below 1).
Tables makeTables() {
    const ExtendedPrecision precision;
    Tables t{};
    for (int i = 0; i < kLogSteps; ++i) {
        const double c = 1.0 / (1.0 + (i + 0.5) / kLogSteps);
        t.log[i] = {c, static_cast<double>(-x87::fyl2x(1, c))};
    }
    for (int j = 0; j < kExpSteps; ++j)
        t.exp2[j] = static_cast<double>(x87::f2xm1(static_cast<Extended>(j) / kExpSteps) + 1);
    return t;
}

[[gnu::always_inline]] inline const Tables& tables() {
    static const Tables t = makeTables();
    return t;
}

bool whole(double x) { // for |x| < 2^51
    constexpr double kShifter = 0x1.8p52;
    return (x + kShifter) - kShifter == x;
}

// x = 2^k * m with m in [1, 2); m * c = 1 + r with |r| <= 2^-8 + 2^-53, and
// log2 x = k + log2(1 / c) + ln(1 + r) * log2 e. Absolute errors: ln(1 + r)
// to r^5 leaves |r|^6 / 6 * 1.004 < 2^-50.5, that is 2^-50 in log2; r's own
// rounding 2^-53 gives 2^-52.4; the table 2^-54; the two sums (below 16)
// 2^-50 each; the rest below 2^-59. In all under 3.3 * 2^-50 < 2^-48.
// The polynomial is taken in halves that do not wait on one another
// (1 - r/2 and r^2 times the rest): each of its four sums and products is
// rounded within 2^-53 of a value below 1.01, so that it is within 2^-51 of
// itself, and r times it within 2^-59 absolutely, inside "the rest" above.
[[gnu::always_inline]] inline double log2With(const Tables& table, double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int k = static_cast<int>(bits >> 52) - 1023;
    const LogStep& step = table.log[(bits >> 45) & (kLogSteps - 1)];
    const double m = std::bit_cast<double>((bits & kFractionBits) | kExponentOfOne);
    const double r = m * step.reciprocal - 1.0;
    const double r2 = r * r;
    const double ln = r * ((1.0 - 0.5 * r) + r2 * ((1.0 / 3 - 0.25 * r) + r2 * 0.2));
    return (k + step.log2Inverse) + ln * kLog2E;
}

// z = n / 64 + g, |g| <= 1/128: adding 1.5 * 2^46 rounds z to a multiple of
// 1/64 (the last bit of that sum) and leaves n in the low bits; g is exact.
// 2^z = 2^(n >> 6) * 2^((n & 63) / 64) * e^(g ln 2). Relative errors: the
// series to the fifth power leaves |y|^6 / 720 < 2^-54.6 (|y| < 2^-7.4); it is
// taken as (1 + y) + y^2 * (the rest), halves that do not wait on one another,
// whose two last adds round by 2^-53 each (the rest, below 2^-14.8 of the
// whole, adds below 2^-65); y's rounding 2^-59; the table entry 2^-53, the
// product 2^-53; the power of two is exact. In all under 4.4 * 2^-53 < 2^-50.
[[gnu::always_inline]] inline double exp2With(const Tables& table, double z) {
    constexpr double kShifter = 0x1.8p46;
    const double shifted = z + kShifter;
    const double g = z - (shifted - kShifter);
    const auto n =
        static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) & kFractionBits) -
        (std::int64_t{1} << 51);
    const double y = g * kLn2;
    const double y2 = y * y;
    const double series =
        (1.0 + y) + y2 * ((0.5 + y * (1.0 / 6)) + y2 * (1.0 / 24 + y * (1.0 / 120)));
    const auto twoToWhole =
        std::bit_cast<double>(static_cast<std::uint64_t>((n >> 6) + 1023) << 52);
    return table.exp2[n & (kExpSteps - 1)] * series * twoToWhole;
}

// Within a binade of doubles the singles are the doubles whose 29 low bits
// are 0, and the midpoints between two singles (also the one below the next
// power of two) those whose 29 low bits are 2^28. f's distance to the nearest
// midpoint is thus |low - 2^28| units of f's last bit, 2^-52 of its binade;
// 2^-40 f is less than 2^13 such units. The single is then rounded in the
// bits (a carry runs on into the exponent), so that its conversion is exact
// and no rounding mode can matter. True with `single` set when it is certain.
[[gnu::always_inline]] inline bool certainSingleInto(double approximation, Single& single) {
    if (!(approximation >= 0x1p-100 && approximation <= 0x1p100))
        return false;
    constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 28;
    constexpr std::uint64_t kLowBits = 2 * kMidpoint - 1;
    constexpr std::uint64_t kBand = std::uint64_t{1} << 13;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(approximation);
    const std::uint64_t low = bits & kLowBits;
    const std::uint64_t distance = low > kMidpoint ? low - kMidpoint : kMidpoint - low;
    if (distance <= kBand)
        return false;
    single = static_cast<Single>(std::bit_cast<double>((bits + kMidpoint) & ~kLowBits));
    return true;
}

// quickSingle with the single handed back through a reference: an optional
// returned through memory is stored in two parts and loaded in one, which
// waits for both stores to reach the cache.
[[gnu::always_inline]] inline bool quickChain(const PowerTerm* terms, int count, Extended factor,
                                              Single& single) {
    const Tables& t = tables();
    double z = 0;
    for (int i = 0; i < count; ++i) {
        const double base = static_cast<double>(terms[i].base);
        const double exponent = static_cast<double>(terms[i].exponent);
        if (!plainTerm(base, exponent))
            return false;
        z += exponent * log2With(t, base);
    }
    const double scale = static_cast<double>(factor);
    if (!(scale >= 0x1p-64 && scale <= 0x1p64))
        return false;
    return certainSingleInto(scale * exp2With(t, z), single);
}

} // namespace

bool plainTerm(double base, double exponent) {
    // a whole double exponent may stand for a fractional extended one: such a
    // term goes the x87 way too, as does NaN (every compare false)
    return base >= 0x1p-8 && base <= 0x1p8 && std::fabs(exponent) <= 4 && !whole(exponent);
}

double log2Approximation(double x) {
    return log2With(tables(), x);
}

double exp2Approximation(double z) {
    return exp2With(tables(), z);
}

std::optional<Single> quickSingle(const PowerTerm* terms, int count, Extended factor) {
    Single single = 0;
    if (!quickChain(terms, count, factor, single))
        return std::nullopt;
    return single;
}

std::optional<Single> certainSingle(double approximation) {
    Single single = 0;
    if (!certainSingleInto(approximation, single))
        return std::nullopt;
    return single;
}

} // namespace power_chain

Single storedPowerProduct(const PowerTerm& a, const PowerTerm& b) {
    const PowerTerm terms[] = {a, b};
    if (Single quick = 0; power_chain::quickChain(terms, 2, 1, quick))
        return quick;
    const ExtendedPrecision precision;
    const Extended first = power(a.base, a.exponent);
    return storeSingle(first * power(b.base, b.exponent));
}

Single storedPowerTimes(const PowerTerm& a, Extended factor) {
    if (Single quick = 0; power_chain::quickChain(&a, 1, factor, quick))
        return quick;
    const ExtendedPrecision precision;
    return storeSingle(power(a.base, a.exponent) * factor);
}

Single storedPower(const PowerTerm& a) {
    if (Single quick = 0; power_chain::quickChain(&a, 1, 1, quick))
        return quick;
    return storeSingle(power(a.base, a.exponent));
}

} // namespace calc
