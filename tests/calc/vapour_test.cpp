/*
 * Tests calc::vapourPressure, which reads the td, tw and phi texts and gives es, Pw and the shown
 * text, and calc::transferText, which rounds a text half up to two decimals. The cases cover
 * worked examples, saturated air, Pw kept in extended, a wet bulb below freezing, and the faults
 * of parsing and overflow.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/vapour.h"

namespace {

using calc::VapourTexts;

const calc::NumberFormat dot{};

TEST(VapourPressure, WorkedExamples) {
    struct Case {
        VapourTexts in;
        const char* shown;
        const char* transferred;
    };
    // A negative Pw is shown as computed, and phi 0 gives exactly 0.
    const Case cases[] = {
        {{"25", "20", "50"}, "1.00381402683258", "1.00"},
        {{"30", "-2", "80"}, "-1.26795050498962", "-1.27"}, // nothing limits Pw
        {{"25", "20", "0"}, "0", "0.00"},
    };
    for (const Case& c : cases) {
        const calc::VapourPressure v = calc::vapourPressure(c.in, dot);
        EXPECT_EQ(v.text, c.shown) << c.in.td << "/" << c.in.tw << "/" << c.in.phi;
        EXPECT_EQ(calc::transferText(v.text, dot), c.transferred) << c.shown;
    }
    EXPECT_NEAR(calc::vapourPressure({"25", "20", "50"}, dot).es, 2.338628, 5e-7);
}

TEST(VapourPressure, SaturatedAirGivesTheSaturationPressure) {
    const calc::VapourPressure v = calc::vapourPressure({"20", "20", "100"}, dot);
    EXPECT_NEAR(v.es, 2.3386, 1e-4);
    // At phi 100, Pw equals es scaled by 100/100 in extended.
    EXPECT_EQ(v.Pw, calc::ext(v.es) * 100 / 100);
}

TEST(VapourPressure, StaysInExtendedPrecision) {
    // the 15 digits come from the unrounded extended value, not from a single
    const calc::VapourPressure v = calc::vapourPressure({"25", "20", "50"}, dot);
    // Pw differs from its own single rounding, so it was never narrowed to a float.
    EXPECT_NE(v.Pw, calc::ext(static_cast<float>(v.Pw)));
}

TEST(VapourPressure, WetBulbBelowFreezingIsNoFault) {
    EXPECT_NO_THROW(calc::vapourPressure({"0", "-30", "50"}, dot));
}

TEST(VapourPressure, Failures) {
    EXPECT_THROW(calc::vapourPressure({"", "20", "50"}, dot), calc::ConversionError);
    EXPECT_THROW(calc::vapourPressure({"25", "20", "5O"}, dot), calc::ConversionError);
    EXPECT_THROW(calc::vapourPressure({"25", "1e39", "50"}, dot), calc::Overflow);
    // 1e12 fits a single as an input, but es computed from it overflows.
    EXPECT_THROW(calc::vapourPressure({"25", "1e12", "50"}, dot), calc::Overflow); // es
    try {
        calc::vapourPressure({"x", "y", "z"}, dot);
        FAIL();
    } catch (const calc::ConversionError& e) {
        // With all three texts bad, the error quotes td's, so it is parsed before tw and phi.
        EXPECT_EQ(e.text(), "x"); // td is read first
    }
}

// The text is parsed first, so spaces are trimmed and a comma under the dot format is refused.
TEST(TransferText, RoundsTheParsedValueHalfUpToTwoDecimals) {
    EXPECT_EQ(calc::transferText("1.005", dot), "1.01");
    EXPECT_EQ(calc::transferText("1", dot), "1.00");
    EXPECT_EQ(calc::transferText(" 2.675 ", dot), "2.68");
    EXPECT_THROW(calc::transferText("1,5", dot), calc::ConversionError);
}

} // namespace
