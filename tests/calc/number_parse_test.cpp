/*
 * Checks calc::parseNumber and calc::parseSingle under the default NumberFormat. Table-driven
 * suites list texts that must give an exact extended value and texts that must be refused with a
 * ConversionError quoting the whole text. Plain tests probe the exponent and digit-count limits, a
 * NUL inside the text, separators taken from NumberFormat, and what storing to a single does on
 * overflow, underflow and rounding. Each case prints its text so a failure names the input it came
 * from.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>

#include "calc/number_parse.h"
#include "case_name.h"

namespace {

using calc::Extended;
using calc::NumberFormat;

// The default format is read with '.' as its separator: "2.5e1" parses below, while "25,0" is
// refused.
const NumberFormat dot{};

// Values are compared with EXPECT_EQ, so each expected value must match bit for bit; "0.1" must
// equal 1.0L / 10 as rounded in extended.
struct Accepted {
    const char* text;
    Extended value;
};

// A failing case shows its text and the value it should give, to the last bit.
void PrintTo(const Accepted& a, std::ostream* os) {
    *os << testing::PrintToString(std::string(a.text)) << " -> " << std::setprecision(21)
        << a.value;
}

// Each parameter is one accepted text, and the generated test name is built from that text by
// textCaseName.
class ParseAccepts : public testing::TestWithParam<Accepted> {};

// The text is streamed after the comparison so a failure shows the input even where the printed
// values look alike.
TEST_P(ParseAccepts, GivesTheValue) {
    EXPECT_EQ(calc::parseNumber(GetParam().text, dot), GetParam().value) << GetParam().text;
}

// The parser skips surrounding spaces and takes a leading sign, a lone point (as zero), a bare
// trailing "e" or "e+" (as exponent zero), and leading zeros in both mantissa and exponent.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseAccepts,
    testing::Values(Accepted{"25", 25}, Accepted{" 25 ", 25}, Accepted{"+25", 25},
                    Accepted{"2.5e1", 25}, Accepted{"25.", 25}, Accepted{"   -25", -25},
                    Accepted{".", 0}, Accepted{"-.", 0}, Accepted{"1e", 1}, Accepted{"1e+", 1},
                    Accepted{"1E-2", 1.0L / 100}, Accepted{".5", 0.5}, Accepted{"0.1", 1.0L / 10},
                    // digits are accumulated, then divided once by the exact 10^3
                    Accepted{"2.675", 2675.0L / 1000}, Accepted{"0e0500", 0}, Accepted{"007", 7},
                    Accepted{"1.5e+3", 1500}),
    [](const auto& param) { return textCaseName(param.param.text); });

// Exponents up to 500 are taken in either direction; the refused list below shows that 4999 and
// 5000 are not.
TEST(Parse, ExponentUpTo500IsRead) {
    EXPECT_GT(calc::parseNumber("1e500", dot), 1e499L);
    EXPECT_GT(calc::parseNumber("1e499", dot), 1e498L);
    EXPECT_LT(calc::parseNumber("1e-499", dot), 1e-498L);
}

// Multiplying by zero only gives zero for a finite result, since infinity times zero is NaN and
// compares unequal to 0.
TEST(Parse, ZeroDigitsWithHugeExponentAreZero) {
    EXPECT_EQ(calc::parseNumber("0e499", dot), 0);
    EXPECT_EQ(calc::parseNumber("1e0500", dot) * 0, 0); // finite
}

// Each parameter is a text that must be refused; there is no expected value.
class ParseRefuses : public testing::TestWithParam<std::string> {};

// Reaching FAIL means no exception was thrown; the catch checks both the message format and that
// text() returns the input unchanged.
TEST_P(ParseRefuses, QuotingTheWholeText) {
    const std::string& text = GetParam();
    try {
        calc::parseNumber(text, dot);
        FAIL() << "accepted '" << text << "'";
    } catch (const calc::ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
        EXPECT_EQ(e.text(), text);
    }
}

// Refused forms include tabs (only spaces are skipped), hex, infinity and NaN names, a comma under
// the dot format, inner spaces, doubled signs, an underscore, a non-ASCII digit, exponents 4999
// and 5000, and anything after the exponent.
INSTANTIATE_TEST_SUITE_P(Forms, ParseRefuses,
                         testing::Values("", "+", "-", "   ", "25,0", "2 5", "0x19", "INF", "inf",
                                         "NAN", "e5", "E", "1.2.3", "\t1", "1\t", "1e5000",
                                         "1e4999", "--1", "+-1", "1e--1", "1d",
                                         "\xef\xbc\x91" /* fullwidth one */, "1_000", "1e+ 2",
                                         "1e499 9"),
                         [](const auto& param) { return textCaseName(param.param); });

// 5000 nines exceed the extended range and are refused rather than read as infinity; a value too
// small to hold becomes zero without error.
TEST(Parse, DigitsBeyondTheExtendedRangeFail) {
    const std::string huge(5000, '9');
    EXPECT_THROW(calc::parseNumber(huge, dot), calc::ConversionError);
    EXPECT_EQ(calc::parseNumber("0." + std::string(6000, '0') + "1", dot), 0); // underflow is zero
}

// The length argument keeps the NUL as a second character; a plain C string would end before it,
// leaving just "1".
TEST(Parse, NulInsideTheTextFails) {
    EXPECT_THROW(calc::parseNumber(std::string("1\0", 2), dot), calc::ConversionError);
}

// The separator is matched as the whole byte string from NumberFormat. The Arabic literal is split
// so the hex escape cannot absorb the '5' that follows as another hex digit.
TEST(Parse, FollowsTheLocaleSeparator) {
    const NumberFormat comma{","};
    EXPECT_EQ(calc::parseNumber("25,5", comma), 25.5L);
    EXPECT_EQ(calc::parseNumber(",", comma), 0);
    EXPECT_THROW(calc::parseNumber("25.5", comma), calc::ConversionError);

    const NumberFormat arabic{"\xd9\xab"}; // a two-byte separator
    EXPECT_EQ(calc::parseNumber("2\xd9\xab"
                                "5",
                                arabic),
              2.5L);
}

// The extended parse keeps 1e39. Storing it to a single throws Overflow for either sign, while
// values below the single range are not faults.
TEST(Parse, StoringBeyondTheSingleRangeOverflows) {
    EXPECT_GT(calc::parseNumber("1e39", dot), 1e38L);
    try {
        calc::parseSingle("1e39", dot);
        FAIL();
    } catch (const calc::Overflow& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_THROW(calc::parseSingle("-1e39", dot), calc::Overflow);
    // tiny values quietly become denormals or zero
    EXPECT_EQ(calc::parseSingle("1e-50", dot), 0.0f);
    EXPECT_GT(calc::parseSingle("1e-40", dot), 0.0f);
}

// Near 1 the singles are 2^-23 apart above and 2^-24 apart below. 1e-8 is within half a step
// either way, so both round to 1; 1e-7 above is more than half a step, so it rounds up. 0.3 goes
// through one rounding, the same one the compiler applies to 0.3f.
TEST(Parse, StoreRoundsToNearestSingle) {
    EXPECT_EQ(calc::parseSingle("1.00000001", dot), 1.0f);
    EXPECT_EQ(calc::parseSingle("0.99999999", dot), 1.0f);
    EXPECT_GT(calc::parseSingle("1.0000001", dot), 1.0f);
    EXPECT_EQ(calc::parseSingle("0.3", dot), 0.3f);
}

} // namespace
