#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace {

using calc::Extended;
using calc::NumberFormat;

const NumberFormat dot{};

Extended parsed(const char* text) {
    return calc::parseNumber(text, dot);
}

TEST(GeneralText, FifteenSignificantDigits) {
    struct Case {
        Extended value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},
        {0.5L, "0.5"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {0.0001L, "0.0001"},
        {0.00012L, "0.00012"},
        {0.00001L, "1E-5"},
        {1234567890123456.0L, "1.23456789012346E15"},
        {2e20L, "2E20"},
        {1e15L, "1E15"}, // sixteen digits before the point: scientific
        {999999999999999.0L, "999999999999999"},
        {123456789012345.0L, "123456789012345"},
        {999999999999999.9L, "1E15"}, // the carry raises the exponent past fixed notation
        {0, "0"},
        {-0.0L, "0"},
        {-1.5L, "-1.5"},
        {-0.00001L, "-1E-5"},
        {1.5e-300L, "1.5E-300"},
        {static_cast<float>(0.1), "0.100000001490116"}, // a single shows its binary value
        {100, "100"},
        {12.5L, "12.5"},
        // the usual figure's own layout: zeros up to the point, the longest decimals
        {100000000000000.0L, "100000000000000"},
        {-120000000000000.0L, "-120000000000000"},
        {1.00000000000001L, "1.00000000000001"},
        {-12345678901234.5L, "-12345678901234.5"},
        {-7, "-7"},
        {99999999999999.99L, "100000000000000"}, // the carry to one digit, then zeros
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc::generalText(c.value, dot), c.text) << static_cast<double>(c.value);
}

TEST(FixedText, RoundsTheEighteenDigitFormHalfUp) {
    struct Case {
        Extended value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, "1.00"},
        {-0.001L, 2, "0.00"},         // no "-0.00"
        {-0.005L, 2, "-0.01"},        // half up, away from zero
        {0.125L, 2, "0.13"},          // an exact tie rounds up, not to even
        {parsed("2.675"), 2, "2.68"}, // lies just below 2.675, but its 18 digits are 2675000...
        {parsed("1.005"), 2, "1.01"},
        {parsed("1.00381402683258"), 2, "1.00"},
        {parsed("-1.26795050498962"), 2, "-1.27"},
        {0, 8, "0.00000000"},
        {-0.0L, 2, "0.00"},
        {0.995L, 2, "1.00"},
        {9.999L, 2, "10.00"},
        {0.004L, 2, "0.00"},
        {0.005L, 2, "0.01"},
        {1.0689660310745239L, 8, "1.06896603"},
        {123.456L, 0, "123"},
        {1e20L, 2, "100000000000000000000.00"},
        {1.0L / 3 * 1e10L, 8, "3333333333.33333333"}, // never beyond 18 significant digits
        {12345678901234567890.0L, 2, "12345678901234567900.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc::fixedText(c.value, c.decimals, dot), c.text)
            << static_cast<double>(c.value) << " with " << c.decimals;
}

TEST(NumberTexts, UseTheLocaleSeparator) {
    const NumberFormat comma{","};
    EXPECT_EQ(calc::generalText(0.5L, comma), "0,5");
    EXPECT_EQ(calc::generalText(1.5e-10L, comma), "1,5E-10");
    EXPECT_EQ(calc::fixedText(1, 2, comma), "1,00");
}

// Runs of places far from the point, and separators of any length, take the
// texts' longer way; its digits must be the same.
TEST(NumberTexts, FarFromThePointAndLongSeparators) {
    EXPECT_EQ(calc::fixedText(1.5e40L, 1, dot), "15000000000000000000000000000000000000000.0");
    EXPECT_EQ(calc::fixedText(1.25e-40L, 42, dot), "0.000000000000000000000000000000000000000125");
    EXPECT_EQ(calc::fixedText(-7.5e-3L, 40, dot), "-0.0075000000000000000000000000000000000000");
    EXPECT_EQ(calc::fixedText(12.5L, 35, dot), "12.50000000000000000000000000000000000");
    const NumberFormat none{""};
    EXPECT_EQ(calc::generalText(12.5L, none), "125");
    EXPECT_EQ(calc::fixedText(12.5L, 2, none), "1250");
    const NumberFormat wide{" decimal mark of 22 "};
    EXPECT_EQ(calc::generalText(-0.000125L, wide), "-0 decimal mark of 22 000125");
    EXPECT_EQ(calc::generalText(1.5e-10L, wide), "1 decimal mark of 22 5E-10");
    EXPECT_EQ(calc::fixedText(0.995L, 2, wide), "1 decimal mark of 22 00");
}

TEST(EighteenDigits, RoundsTheScaledValueToNearest) {
    const calc::DecimalDigits d = calc::eighteenDigits(parsed("2.675"));
    EXPECT_EQ(d.view(), "267500000000000000");
    EXPECT_EQ(d.exponent, 1);
    // just below a power of ten the 18-digit integer becomes 10^18 and is cut to 10^17
    const calc::DecimalDigits near = calc::eighteenDigits(1 - 1e-20L);
    EXPECT_EQ(near.view(), "100000000000000000");
    EXPECT_EQ(near.exponent, 1);
}

// The 18-digit form rounds twice, as the x87 does: the product (or quotient) by
// 10^k to 64 bits, then to an integer, each to nearest with ties to even, and a
// 19-digit integer once more by ten. Values on each of those ties, whose texts
// were worked out in exact rational arithmetic; a single rounding of the exact
// product would give another last digit for the two marked "twice".
TEST(EighteenDigits, RoundTwiceToNearestEvenAsTheExtendedProductDoes) {
    struct Case {
        const char* what;
        Extended value;
        const char* digits;
        int exponent;
        const char* general;
        int decimals;
        const char* fixed;
    };
    const auto over = [](long long n, int twos) { return n / std::ldexp(1.0L, twos); };
    const Case cases[] = {
        {"a tie at the integer, kept even", 1 + over(1, 18), "100000381469726562", 1,
         "1.00000381469727", 17, "1.00000381469726562"},
        {"a tie at the integer, up to even", 1 + over(3, 18), "100001144409179688", 1,
         "1.0000114440918", 17, "1.00001144409179688"},
        {"a tie at 64 bits", over(24178517, 24), "144115191698074341", 1, "1.44115191698074", 17,
         "1.44115191698074341"},
        {"twice: up to a half, then to even", over(24178611, 24), "144115751981735230", 1,
         "1.44115751981735", 17, "1.44115751981735230"},
        {"twice: down to a half, then to even", over(24178765, 24), "144116669893264770", 1,
         "1.44116669893265", 17, "1.44116669893264770"},
        {"19 digits, a tie at the tenth kept even", over(1310721, 17), "100000076293945312", 2,
         "10.0000076293945", 16, "10.0000076293945312"},
        {"19 digits, a tie at the tenth up to even", over(1310723, 17), "100000228881835938", 2,
         "10.0000228881836", 16, "10.0000228881835938"},
        {"a quotient by ten on a tie", 1500000000000000015.0L, "150000000000000002", 19, "1.5E18",
         0, "1500000000000000020"},
        {"10^17 - 0.5", 99999999999999999.5L, "999999999999999995", 17, "1E17", 1,
         "99999999999999999.5"},
        {"nines that carry at fifteen digits", 9.99999999999999995L, "999999999999999995", 1, "10",
         17, "9.99999999999999995"},
        {"nines that carry at the integer", 1 - over(1, 64), "100000000000000000", 1, "1", 18,
         "1.000000000000000000"},
        {"the last k in integers", 3e-10L, "300000000000000000", -9, "3E-10", 27,
         "0.000000000300000000000000000"},
        {"the first k past them", 3e-11L, "300000000000000000", -10, "3E-11", 28,
         "0.0000000000300000000000000000"},
        {"the last quotient in integers", 5e44L, "500000000000000000", 45, "5E44", 0,
         "500000000000000000000000000000000000000000000"},
        {"the first quotient past them", -5e45L, "500000000000000000", 46, "-5E45", 0,
         "-5000000000000000000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        const calc::DecimalDigits form = calc::eighteenDigits(c.value);
        EXPECT_EQ(form.view(), c.digits) << c.what;
        EXPECT_EQ(form.exponent, c.exponent) << c.what;
        EXPECT_EQ(calc::generalText(c.value, dot), c.general) << c.what;
        EXPECT_EQ(calc::fixedText(c.value, c.decimals, dot), c.fixed) << c.what;
    }
}

// Fifteen digits are far more than a single needs: its general text must read
// back as the very same single.
TEST(GeneralText, SinglesRoundTrip) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        const auto s = std::bit_cast<float>(bits(random));
        if (!std::isfinite(s))
            continue;
        const std::string text = calc::generalText(s, dot);
        const float back = calc::parseSingle(text, dot);
        ASSERT_EQ(back, s) << text;
    }
}

} // namespace
