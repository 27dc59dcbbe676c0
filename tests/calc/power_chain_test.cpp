/*
 * Tests calc::power_chain's shortcut for storing powers as singles against the x87 way.
 * certainSingle takes a double approximation and gives a single only when the value is inside a
 * plain range and farther than kBand units of its last bit from any midpoint between singles. The
 * log2 and exp2 approximations are measured against x87 instruction results for the error bounds
 * that test depends on. The stored-power helpers are compared bit for bit with power followed by
 * storeSingle, on bench-like inputs and on inputs built next to midpoints. Inputs outside the
 * range, and inputs that fault, must make quickSingle decline, so the values and exceptions are
 * those of the plain expression.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "calc/power.h"
#include "calc/power_chain.h"
#include "calc/power_x87.h"

namespace {

using calc::Extended;
using calc::PowerTerm;
using calc::Single;
namespace chain = calc::power_chain;

// x moved by `units` of its last bit
double moved(double x, std::int64_t units) {
    // Adds to the bit pattern. For a positive finite double each unit is one representable step,
    // so moved(2, -1) is the largest double below 2. Negative units wrap through unsigned addition
    // to the intended pattern.
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) +
                                 static_cast<std::uint64_t>(units));
}

// 2^13 = 8192 steps of the double's last bit around each midpoint; certainSingle refuses anything
// within this distance, the edges included.
constexpr std::int64_t kBand = std::int64_t{1} << 13; // units of the last bit

// Between 1 and 2 the singles are 2^-23 apart, so 1 + 2^-24 lies halfway between 1 and the next
// single, and 2 - 2^-24 lies halfway between 2 and the single below it.
TEST(PowerChain, RoundingTestTakesASingleOnlyOutsideTheBand) {
    // The singles on either side of the two midpoints, used as the expected roundings.
    const float one = 1, aboveOne = std::nextafter(one, 2.0f),
                belowTwo = std::nextafter(2.0f, 0.0f);
    const double midpointAboveOne = 1 + 0x1p-24;
    const double midpointBelowTwo = 2 - 0x1p-24;
    struct Case {
        const char* what;
        double approximation;
        std::optional<Single> single;
    };
    // The cases show exact band edges refused and one step beyond accepted, rounded toward the
    // nearer single. The range ends 2^-100 and 2^100 are accepted, one step past either end is
    // refused, and FLT_MAX, denormals, zero, negatives, infinity and NaN are all refused.
    const Case cases[] = {
        {"a midpoint", midpointAboveOne, std::nullopt},
        {"at the band's upper edge", moved(midpointAboveOne, kBand), std::nullopt},
        {"just outside the band, above", moved(midpointAboveOne, kBand + 1), aboveOne},
        {"at the band's lower edge", moved(midpointAboveOne, -kBand), std::nullopt},
        {"just outside the band, below", moved(midpointAboveOne, -kBand - 1), one},
        {"a power of two", 2, 2.0f},
        {"just below a power of two", moved(2, -1), 2.0f},
        {"the midpoint below a power of two", midpointBelowTwo, std::nullopt},
        {"inside the band below a power of two", moved(midpointBelowTwo, kBand), std::nullopt},
        {"above the midpoint below a power of two", moved(midpointBelowTwo, kBand + 1), 2.0f},
        {"below the midpoint below a power of two", moved(midpointBelowTwo, -kBand - 1), belowTwo},
        {"the range's low end", 0x1p-100, 0x1p-100f},
        {"below the range", moved(0x1p-100, -1), std::nullopt},
        {"the range's high end", 0x1p100, 0x1p100f},
        {"above the range", moved(0x1p100, 1), std::nullopt},
        {"the largest single", FLT_MAX, std::nullopt},
        {"a denormal single", 1e-40, std::nullopt},
        {"zero", 0, std::nullopt},
        {"negative", -1.5, std::nullopt},
        {"infinite", std::numeric_limits<double>::infinity(), std::nullopt},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    // The presence check is asserted first, so *c.single is dereferenced only when a single is
    // expected.
    for (const Case& c : cases) {
        const std::optional<Single> got = chain::certainSingle(c.approximation);
        ASSERT_EQ(got.has_value(), c.single.has_value()) << c.what;
        if (got) {
            // Bit patterns are compared so a difference in sign or in the last bit cannot pass
            // unnoticed.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*got), std::bit_cast<std::uint32_t>(*c.single))
                << c.what;
        }
    }
}

// The error bounds the rounding test relies on, against the x87 instructions
// over every step of the tables, their edges included.
TEST(PowerChain, ApproximationsKeepTheirErrorBounds) {
    // A fixed seed keeps the sampled points the same on every run.
    std::mt19937_64 random(524);
    std::uniform_real_distribution<double> within(0, 1);
    long double worstLog = 0, worstExp = 0;
    // x covers 2^-8 to 2^8 in table steps of 1/128 of the mantissa. Each step is tried at its
    // start, at two random points and at the last double before its end; values above 2^8 are
    // skipped.
    for (int k = -8; k <= 8; ++k)
        for (int step = 0; step < 128; ++step)
            for (const double at : {0.0, within(random), within(random), 1 - 0x1p-52}) {
                const double x = std::ldexp(1 + (step + at) / 128, k);
                if (x > 0x1p8)
                    continue;
                // fyl2x(1, x) is 1 * log2(x) from the x87, used as the reference.
                const long double exact = calc::x87::fyl2x(1, x);
                worstLog = std::fmax(worstLog, std::fabs(chain::log2Approximation(x) - exact));
            }
    for (int i = 0; i < 200000; ++i) {
        // The first 16640 rounds walk z from -65 up to 8319/128 in steps of 1/128; the rest draw z
        // at random from (-130, 130).
        const double z = i < 128 * 130 ? (i - 64 * 130) / 128.0 : 130 * (2 * within(random) - 1);
        const long double whole = std::rint(static_cast<long double>(z));
        // Splitting z at its nearest integer leaves a fraction within [-0.5, 0.5] for f2xm1, and
        // fscale applies the whole part.
        const long double exact = calc::x87::fscale(calc::x87::f2xm1(z - whole) + 1, whole);
        // The exp error is relative; the log error above is absolute.
        worstExp = std::fmax(worstExp, std::fabs(chain::exp2Approximation(z) / exact - 1));
    }
    EXPECT_LT(worstLog, 0x1p-48L);
    EXPECT_LT(worstExp, 0x1p-50L);
}

// The three chains of the correction factor against the expressions they
// stand for, on the inputs of a bench and on inputs made to land next to a
// midpoint between two singles, which must go the x87 way.
TEST(PowerChain, ChainsGiveTheExpressionsSingles) {
    std::mt19937_64 random(99);
    // Draws uniformly within spread of centre from the shared generator, so the draw order fixes
    // every input.
    const auto near = [&](long double centre, long double spread) {
        return centre + spread * std::uniform_real_distribution<long double>(-1, 1)(random);
    };
    long quick = 0, rounds = 100000;
    for (long i = 0; i < rounds; ++i) {
        // Each measured quantity passes through float, as a value typed and stored as a single
        // would.
        const long double pressure = 99.0L / static_cast<float>(near(97, 8));
        const long double temperature = static_cast<float>(near(300, 35)) / 298.0L;
        const long double fa = static_cast<float>(near(1, 0.4L));
        const long double fm = static_cast<float>(near(0.75L, 0.45L));
        // The reference multiplies named extended power results, then stores the product once.
        const long double first = calc::power(pressure, 0.7L);
        ASSERT_EQ(calc::storedPowerProduct({pressure, 0.7L}, {temperature, 1.5L}),
                  calc::storeSingle(first * calc::power(temperature, 1.5L)));
        ASSERT_EQ(calc::storedPowerTimes({temperature, 0.7L}, pressure),
                  calc::storeSingle(calc::power(temperature, 0.7L) * pressure));
        ASSERT_EQ(calc::storedPower({fa, fm}), calc::storeSingle(calc::power(fa, fm)));
        const PowerTerm term{fa, fm};
        // Counts the rounds where the shortcut settles the single without the x87.
        quick += chain::quickSingle(&term, 1, 1).has_value();

        // a midpoint, moved by 2^-41 to 2^-70 of itself
        const float s = static_cast<float>(near(1, 0.5L));
        // The midpoint between s and the next single up; the sum of two singles and its half are
        // exact in extended.
        const long double midpoint = (static_cast<long double>(s) + std::nextafter(s, 2.0f)) / 2;
        // The target sits off the midpoint by a relative 2^-41 times a random factor up to 2^-70,
        // cycling through the 30 distances with i.
        const long double target =
            midpoint * (1 + std::ldexp(near(0, 1), -41 - static_cast<int>(i % 30)));
        // The base is chosen so its power lands near the target. quickSingle must decline, and
        // storedPower must still round the x87 way.
        const PowerTerm crafted{std::pow(target, 1 / fm), fm};
        ASSERT_FALSE(chain::quickSingle(&crafted, 1, 1)) << static_cast<double>(target);
        ASSERT_EQ(calc::storedPower(crafted),
                  calc::storeSingle(calc::power(crafted.base, crafted.exponent)));
    }
    // At least 99 in 100 bench rounds must take the shortcut.
    EXPECT_GT(quick, rounds * 99 / 100); // the quick way is the common one
}

// Outside the plain range and for every fault the x87 way is taken, so the
// faults are those of the expression.
TEST(PowerChain, OtherInputsGoTheX87Way) {
    struct Case {
        const char* what;
        PowerTerm term;
    };
    // 1 + 2^-60 becomes exactly 1 as a double, so it counts as whole. 1e30^1.5 = 1e45 exceeds the
    // single range only when stored.
    const Case cases[] = {
        {"a whole exponent", {1.1L, 2}},
        {"an exponent whole as a double", {1.1L, 1 + 0x1p-60L}},
        {"a large exponent", {1.1L, 4.5L}},
        {"a base below the range", {0x1p-9L, 0.7L}},
        {"a base above the range", {300, 0.7L}},
        {"a negative base", {-1.1L, 0.7L}},
        {"a zero base", {0, -0.7L}},
        {"not a number", {std::numeric_limits<Extended>::quiet_NaN(), 0.7L}},
        {"an overflow when stored", {1e30L, 1.5L}},
    };
    // Gives the single's bit pattern or the exception's message, so values and faults compare in
    // one EXPECT_EQ.
    const auto outcome = [](auto compute) -> std::string {
        try {
            return std::to_string(std::bit_cast<std::uint32_t>(compute()));
        } catch (const calc::FloatingPointError& e) {
            return e.what();
        }
    };
    for (const Case& c : cases) {
        const PowerTerm t = c.term;
        // Every case must make quickSingle decline. Both helpers must then match the expression's
        // value or its message, alone and as the second factor of a product.
        EXPECT_FALSE(chain::quickSingle(&t, 1, 1)) << c.what;
        EXPECT_EQ(outcome([&] { return calc::storedPower(t); }),
                  outcome([&] { return calc::storeSingle(calc::power(t.base, t.exponent)); }))
            << c.what;
        EXPECT_EQ(outcome([&] {
                      return calc::storedPowerProduct({1.05L, 0.7L}, t);
                  }),
                  outcome([&] {
                      const Extended first = calc::power(1.05L, 0.7L);
                      return calc::storeSingle(first * calc::power(t.base, t.exponent));
                  }))
            << c.what;
    }
    // a factor outside the range
    EXPECT_FALSE(chain::quickSingle(&cases[0].term, 0, 0x1p70L));
}

} // namespace
